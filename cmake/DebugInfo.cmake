# The debugging information a source may ask for instead of the build type's.
# The definition sources (tms/service, tms/fiscal and their tests) expand their
# definition files into thousands of classes and tables; full debugging
# information of them costs most of their build time and helps no one, so they
# keep line tables only: KELVO_LINE_TABLES_ONLY, as their COMPILE_OPTIONS.
# That is a lesser level, never one the build type lacks: in a build without
# debugging information (Release, MinSizeRel) they get none either, as every
# other source, which also keeps them fitting the precompiled headers (made
# with the build type's flags; GCC refuses one made without debugging
# information in a compile with it).
string(TOUPPER "${CMAKE_BUILD_TYPE}" kelvo_build_type)
if(" ${CMAKE_CXX_FLAGS} ${CMAKE_CXX_FLAGS_${kelvo_build_type}} " MATCHES " -g([ 1-9]|[a-z])")
  set(KELVO_LINE_TABLES_ONLY -g1)
else()
  set(KELVO_LINE_TABLES_ONLY "")
endif()
