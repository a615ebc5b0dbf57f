SELECT * FROM (
select codigo, descricao from kelvo_ven.grupo_icms
)
/* Clausula WHERE */
/* Clausula ORDER BY */