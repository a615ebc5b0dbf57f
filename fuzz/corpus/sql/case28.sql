SELECT T.*  FROM (
select codigo from kelvo_ven.grupo_icms
) T 