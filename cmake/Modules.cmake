# One library per engine module and per game subsystem, with boundaries the build enforces.
#
#   stickfling_module(<target> [HEADERS_ONLY] [SOURCES <file>...] [PUBLIC <dep>...]
#                     [PRIVATE <dep>...])
#
# makes the library of the folder whose CMakeLists.txt calls it. Sources are listed relative to
# that folder; a subfolder with sources has a CMakeLists.txt of its own that adds them with
# target_sources (a module's private `detail/` folder is listed by the module itself). Includes are
# written from the project root (`#include "engine/physics/Physics.h"`), but no library sees the
# project root: each folder gets an include root of its own in the build tree, a directory that
# holds a link to that folder alone, and a library sees only its own root and the roots of what
# it links. So an include across a boundary the links do not allow fails to compile, as does a
# call into a library that is not linked.
#
# Leaves that wrap a platform library (OpenGL, SDL, SQLite) live in their module's folder and
# share its include root; they are separate libraries so that only what needs the platform
# library links it.

# The include root of the current folder: `<build>/roots/<folder>/<folder>` links to the folder.
function(stickfling_include_root out)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" key ${folder})
  set(root ${PROJECT_BINARY_DIR}/roots/${key})
  if(NOT EXISTS ${root}/${folder})
    get_filename_component(parent ${root}/${folder} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  endif()
  set(${out} ${root} PARENT_SCOPE)
endfunction()

function(stickfling_module target)
  cmake_parse_arguments(PARSE_ARGV 1 M "HEADERS_ONLY" "" "SOURCES;PUBLIC;PRIVATE")
  stickfling_include_root(root)
  if(NOT M_HEADERS_ONLY)
    add_library(${target} STATIC ${M_SOURCES})
    target_include_directories(${target} PUBLIC ${root})
    target_link_libraries(${target} PUBLIC ${M_PUBLIC} PRIVATE ${M_PRIVATE} stickfling_warnings)
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${root})
    target_link_libraries(${target} INTERFACE ${M_PUBLIC})
  endif()
endfunction()

# Adds the folders of a layer, in order; a folder that is missing is an error, not skipped.
function(stickfling_add_folders)
  foreach(folder ${ARGN})
    if(NOT EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/CMakeLists.txt)
      message(FATAL_ERROR "${CMAKE_CURRENT_SOURCE_DIR}/${folder}: the module folder or its "
                          "CMakeLists.txt is missing")
    endif()
    add_subdirectory(${folder})
  endforeach()
endfunction()
