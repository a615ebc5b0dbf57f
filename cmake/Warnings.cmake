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
  # GCC 12's optimiser reports overlapping copies inside libstdc++'s own string
  # concatenation that cannot happen (GCC bug 105329); off, so optimised builds pass.
  add_compile_options(-Wno-restrict)
endif()
if(KELVO_SANITIZE)
  # GCC leaves float-to-integer casts out of "undefined"; a cast of a value the
  # integer cannot hold is exactly the fault hostile dates and numbers provoke.
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined,float-cast-overflow)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow)
endif()
