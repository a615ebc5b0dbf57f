SELECT * FROM (select * from kelvo_ven.grupo_icms
) X
/* Clausula ORDER BY */
ORDER BY "CODIGO" ASC /* ORDER ASC */