# The platform's rooms (platform/rtl, platform/db, ...) are object libraries
# of their own, kelvo_platform_<room>; the shared library kelvo_platform is
# made of all of them. Beside each room stands kelvo_platform_<room>_headers:
# what using the room needs but its own objects, that is its headers, those
# of the rooms below it and the libraries its headers include (whose
# functions the users of those headers call too).
#
# The rule: an archive (a subsystem's, a test fixture's) links the headers of
# the rooms it uses, never a room itself; a program (the plug-in, a host, a
# test, a tool) links the platform once, either the shared kelvo_platform or
# the rooms it uses with kelvo_link_platform_rooms. A process holds one copy
# of each platform object (the class registry, the SOAP registries, the
# application object): a program that loads the plug-in, or shares objects
# with it, links the shared library and never a room.

# kelvo_platform_room(<room> [USES <lower rooms>...] [LIBS <libraries>...]
#                     [HEADER_LIBS <libraries>...])
# Declares the room whose object library kelvo_platform_<room> the room's
# folder made. USES names the rooms below it that it includes, LIBS the
# libraries its sources use, HEADER_LIBS those its own headers include.
function(kelvo_platform_room room)
  cmake_parse_arguments(ARG "" "" "USES;LIBS;HEADER_LIBS" ${ARGN})
  set(headers kelvo_platform_${room}_headers)
  add_library(${headers} INTERFACE)
  target_include_directories(${headers} INTERFACE ${PROJECT_SOURCE_DIR})
  set(closure)
  foreach(lower ${ARG_USES})
    if(NOT TARGET kelvo_platform_${lower})
      message(FATAL_ERROR "Room ${room} uses ${lower}, which is not declared before it")
    endif()
    target_link_libraries(${headers} INTERFACE kelvo_platform_${lower}_headers)
    get_target_property(lower_closure kelvo_platform_${lower} KELVO_PLATFORM_ROOMS)
    list(APPEND closure ${lower_closure})
  endforeach()
  target_link_libraries(${headers} INTERFACE ${ARG_HEADER_LIBS})
  list(APPEND closure ${room})
  list(REMOVE_DUPLICATES closure)
  target_link_libraries(kelvo_platform_${room} PUBLIC ${headers} ${ARG_LIBS})
  set_target_properties(kelvo_platform_${room} PROPERTIES KELVO_PLATFORM_ROOMS "${closure}")
  set_property(GLOBAL APPEND PROPERTY KELVO_PLATFORM_ROOMS ${room})
endfunction()

# kelvo_platform_rooms_of(<variable> <room>...): the rooms named and every
# room below them, each once.
function(kelvo_platform_rooms_of variable)
  set(closure)
  foreach(room ${ARGN})
    if(NOT TARGET kelvo_platform_${room})
      message(FATAL_ERROR "No platform room ${room}")
    endif()
    get_target_property(room_closure kelvo_platform_${room} KELVO_PLATFORM_ROOMS)
    list(APPEND closure ${room_closure})
  endforeach()
  list(REMOVE_DUPLICATES closure)
  set(${variable} ${closure} PARENT_SCOPE)
endfunction()

# kelvo_link_platform_rooms(<program> <room>...): links into the program the
# rooms named and every room below them (an object library's objects go only
# into a target that links it directly, so each is linked by name).
function(kelvo_link_platform_rooms program)
  kelvo_platform_rooms_of(closure ${ARGN})
  foreach(room ${closure})
    target_link_libraries(${program} PRIVATE kelvo_platform_${room})
  endforeach()
endfunction()
