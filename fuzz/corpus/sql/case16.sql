 Select Ativa 
   from kelvo_ven.categoria_pedido 
  where sequencial_categoria_pedido = :sequencial_categoria_pedido