# Tests of the rule item window: opening, tax situations and saving
# (ItemWindow), the checks before a rule is posted (ItemChecks) and the
# other tabs (ItemTabs) and the three lists with their windows (ItemLists).
kelvo_add_test(icms_item_test
  SOURCES
    ${CMAKE_CURRENT_SOURCE_DIR}/ItemWindow_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ItemChecks_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ItemTabs_test.cpp
    ${CMAKE_CURRENT_SOURCE_DIR}/ItemLists_test.cpp
  LIBS kelvo_icms kelvo_library)
