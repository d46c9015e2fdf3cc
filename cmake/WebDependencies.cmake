# Third-party libraries of the browser build (emscripten). Bullet and SQLite are compiled to
# WebAssembly from Debian's source packages by scripts/web, which installs them under
# STICKFLING_WEB_PREFIX with their pkg-config files, so the modules find them with the same
# pkg_check_modules calls as on the desktop. The header-only libraries are Debian's own headers,
# reached through a folder of links to just their directories: putting /usr/include itself on the
# path would mix the host's C library headers into emscripten's.
if(NOT STICKFLING_WEB_PREFIX OR NOT EXISTS ${STICKFLING_WEB_PREFIX}/lib/pkgconfig/bullet.pc)
  message(FATAL_ERROR
    "the browser build needs Bullet and SQLite compiled to WebAssembly in "
    "STICKFLING_WEB_PREFIX ('${STICKFLING_WEB_PREFIX}'): run scripts/web --build-only")
endif()

find_package(PkgConfig REQUIRED)
# Emscripten brings OpenAL itself (a JavaScript library over Web Audio): its pkg-config file
# only names it.
set(STICKFLING_WEB_PKGCONFIG ${CMAKE_BINARY_DIR}/web-pkgconfig)
file(WRITE ${STICKFLING_WEB_PKGCONFIG}/openal.pc
  "Name: openal\nDescription: emscripten's OpenAL over Web Audio\nVersion: 1.1\nLibs: -lopenal\n")
set(ENV{PKG_CONFIG_LIBDIR} ${STICKFLING_WEB_PREFIX}/lib/pkgconfig:${STICKFLING_WEB_PKGCONFIG})
set(ENV{PKG_CONFIG_PATH} "")
# Emscripten's toolchain searches only below its sysroot; the prefix is added as a root of its own.
list(APPEND CMAKE_FIND_ROOT_PATH ${STICKFLING_WEB_PREFIX})

set(STICKFLING_SYSTEM_HEADERS ${CMAKE_BINARY_DIR}/system-headers)
file(MAKE_DIRECTORY ${STICKFLING_SYSTEM_HEADERS})
foreach(folder glm fmt spdlog nlohmann stb CLI)
  if(NOT EXISTS /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing: run scripts/setup")
  endif()
  if(NOT EXISTS ${STICKFLING_SYSTEM_HEADERS}/${folder})
    file(CREATE_LINK /usr/include/${folder} ${STICKFLING_SYSTEM_HEADERS}/${folder} SYMBOLIC)
  endif()
endforeach()

function(stickfling_header_library name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} SYSTEM INTERFACE ${STICKFLING_SYSTEM_HEADERS})
  target_compile_definitions(${name} INTERFACE ${ARGN})
endfunction()
stickfling_header_library(glm::glm)
stickfling_header_library(fmt::fmt FMT_HEADER_ONLY)
stickfling_header_library(spdlog::spdlog SPDLOG_FMT_EXTERNAL FMT_HEADER_ONLY)
stickfling_header_library(nlohmann_json::nlohmann_json)
stickfling_header_library(CLI11::CLI11)
set(STB_INCLUDE_DIR ${STICKFLING_SYSTEM_HEADERS}/stb CACHE PATH "stb's headers" FORCE)

# C++ exceptions are how bad data is reported (ContentError, StoreError): make them catchable.
add_compile_options(-fexceptions)
add_link_options(-fexceptions)
