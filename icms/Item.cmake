# The ICMS rule item window, split by area.
list(APPEND KELVO_ICMS_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Item.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Item_DBRadioGroup.cpp
)
