SELECT * FROM (
select codigo, descricao from kelvo_ven.grupo_icms
)
/* Clausula WHERE */
WHERE UPPER("DESCRICAO") LIKE :ValorPesquisa
/* Clausula ORDER BY */
ORDER BY "DESCRICAO"