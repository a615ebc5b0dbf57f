# Compiler flags shared by every target of the project.
add_compile_options(-Wall -Wextra)
# Warnings fail the build: the tree is kept free of them under GCC and Clang.
option(KELVO_WERROR "Treat compiler warnings as errors" ON)
if(KELVO_WERROR)
  add_compile_options(-Werror)
endif()
# g++ marks some inline statics as STB_GNU_UNIQUE, which pins a shared object in
# memory and makes dlclose a no-op; the plug-in must really unload.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-fno-gnu-unique>)
  # GCC 12's optimiser reports overlapping copies, out-of-bounds offsets, overflows and overreads
  # inside libstdc++'s own string concatenation that cannot happen (GCC bug
  # 105329); which translation units it hits depends on what is included
  # first, and the precompiled standard headers are included first
  # everywhere. Off, so optimised builds pass; Clang's own bounds warnings
  # and the sanitizers still check the project's indexing.
  add_compile_options(-Wno-restrict -Wno-array-bounds -Wno-stringop-overflow -Wno-stringop-overread)
endif()
if(KELVO_SANITIZE)
  # GCC leaves float-to-integer casts out of "undefined"; a cast of a value the
  # integer cannot hold is exactly the fault hostile dates and numbers provoke.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
