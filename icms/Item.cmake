# The ICMS rule item window, split by area: the window and its life cycle,
# its composition, the header, the tax situation, Simples Nacional and final
# consumer, retention, Fundersul and the checks before a rule is posted; its
# three lists with their windows (added taxes, price list, tax benefits and
# the benefit text window) and the checks before a benefit is posted.
list(APPEND KELVO_ICMS_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Item.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Item/Layout.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Item/Cabecalho.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Item/Cst.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Item/SimplesNacional.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Item/Retencao.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Item/Fundersul.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Item/Checks.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Item/Util.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Item/DBRadioGroup.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Item/Listas.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Item/BeneficioChecks.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Item_Imposto.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/U_GrupoIcmsItemProdutoPauta.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Item_BeneficioFiscal.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Item_BeneficioFiscal_DadosAdicionais.cpp
)
