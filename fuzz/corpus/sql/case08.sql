SELECT descricao FROM Kelvo_ven.Categoria_Pedido WHERE sequencial_categoria_pedido = :1
AND (ativa = 1)