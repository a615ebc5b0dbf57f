# Tests of the ICMS group windows, in-process on a stand-in server, and of
# the group window's export through the real plug-in.
kelvo_add_test(icms_groups_test SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/GrupoIcms_test.cpp
  ${CMAKE_CURRENT_SOURCE_DIR}/GrupoIcmsCopiar_test.cpp
  LIBS kelvo_icms kelvo_library
)

# The group conference report.
kelvo_add_test(icms_report_test SOURCES
  ${CMAKE_CURRENT_SOURCE_DIR}/GrupoIcmsRelatorio_test.cpp
  LIBS kelvo_icms kelvo_library
)
target_compile_definitions(icms_report_test PRIVATE KELVO_REPORT_PICTURES="${CMAKE_BINARY_DIR}/report-pictures")

# Loads the plug-in: it must be built first and found by path.
kelvo_add_test(icms_groups_export_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GrupoIcmsExports_test.cpp)
add_dependencies(icms_groups_export_test kelvo)
target_compile_definitions(icms_groups_export_test PRIVATE KELVO_PLUGIN_PATH="$<TARGET_FILE:kelvo>")

# The group window and the host's connection (freed, adopted again) through
# the real plug-in.
kelvo_add_test(icms_host_connection_test SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/GrupoIcmsHostConnection_test.cpp)
add_dependencies(icms_host_connection_test kelvo)
target_compile_definitions(icms_host_connection_test PRIVATE KELVO_PLUGIN_PATH="$<TARGET_FILE:kelvo>")
