select st.tributacao_monofasica 
  from kelvo_fis.situacao_tributaria st 
 where nvl(st.tributacao_monofasica,0) = 1 
   and st.codigo_situacao_tributaria   = :codigo_situacao_tributaria