select c.adrem_icms "Valor ad rem ICMS por litro" from kelvo_fis.combustiveis_trib_monofasic c
where trunc(sysdate) between trunc(nvl(c.inicio_vigencia, sysdate)) and trunc(nvl(c.fim_vigencia, sysdate))
and c.unidade_tributavel = 'L' 
group by c.adrem_icms