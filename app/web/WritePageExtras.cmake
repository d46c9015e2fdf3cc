# Run after the page is linked (cmake -P): the icons are drawn by node, the manifest copied,
# and the service worker written with the list of the page's files and a digest of them all as
# its version, so every new build replaces the offline copy whole.
#   -DSOURCE=app/web/page  -DPAGE=<build>/app/web/page  -DNODE=<node>
execute_process(COMMAND ${NODE} ${SOURCE}/make-icons.mjs ${PAGE} RESULT_VARIABLE drawn)
if(NOT drawn EQUAL 0)
  message(FATAL_ERROR "drawing the page's icons failed")
endif()
configure_file(${SOURCE}/manifest.webmanifest ${PAGE}/manifest.webmanifest COPYONLY)

set(files index.html index.js index.wasm index.data manifest.webmanifest icon-192.png
  icon-512.png icon-maskable-512.png)
set(digests "")
set(list "'./'")
foreach(file ${files})
  file(SHA256 ${PAGE}/${file} digest)
  string(APPEND digests ${digest})
  string(APPEND list ", '${file}'")
endforeach()
string(SHA256 PAGE_VERSION "${digests}")
string(SUBSTRING ${PAGE_VERSION} 0 16 PAGE_VERSION)
set(PAGE_FILES ${list})
configure_file(${SOURCE}/sw.js.in ${PAGE}/sw.js @ONLY)
