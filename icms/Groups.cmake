# The ICMS group windows: the group list, the group detail with its rules
# and the rule copy window.
list(APPEND KELVO_ICMS_SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Detalhe.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Detalhe_Copiar.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/U_Grupo_Icms_Relatorio.cpp
)
