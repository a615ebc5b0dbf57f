select (nvl(max(i.ordem),0) + 1)  ordem from kelvo_ven.item_grupo_icms_imposto i
 where i.sequencial_item_grupo_icms = :sequencial_item_grupo_icms 