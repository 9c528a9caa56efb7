# The web build (Emscripten, configured by scripts/web.sh with the libraries it builds):
# what it needs beyond the desktop build. Included after the packages are found, before
# any target is made.

# Static builds of SDL2_ttf and SDL2_image name their targets "...-static" only.
foreach(lib SDL2_ttf SDL2_image)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} INTERFACE IMPORTED)
    target_link_libraries(${lib}::${lib} INTERFACE ${lib}::${lib}-static)
  endif()
endforeach()

# Emscripten's libc++ lacks <coroutine> and the float overloads of to_chars/from_chars:
# cmake/web/include stands in for them (see the files there). Exceptions are off by
# default in Emscripten; the JSON library reports errors with them.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/include)
add_compile_options(-fexceptions "SHELL:-include ${CMAKE_SOURCE_DIR}/cmake/web/include/gravball_web_charconv.h"
                    -Wno-deprecated-experimental-coroutine)
# Clang reports private fields that are set but never read, which GCC (the desktop gate,
# where warnings fail the build) does not; they are left to the desktop code's own tidying.
list(APPEND GRAVBALL_WARNINGS -Wno-unused-private-field)
add_link_options(-fexceptions)

# What the page loads besides the program: the content as an installed program has it
# (PREFIX/share/gravball beside PREFIX/bin, the program's folder being "/"), the font at
# the path the font cache looks at first, and the recorded playthroughs that the page
# replays on request (scripts/web.sh --test plays green_run).
set(GRAVBALL_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" CACHE FILEPATH "DejaVu Sans for the web build")
set(GRAVBALL_WEB_REPLAYS green_run CACHE STRING "Playthroughs of tests/app that the page can replay")
set(GRAVBALL_WEB_FILES "${CMAKE_SOURCE_DIR}/assets@/share/gravball" "${GRAVBALL_WEB_FONT}@${GRAVBALL_WEB_FONT}")
foreach(replay ${GRAVBALL_WEB_REPLAYS})
  list(APPEND GRAVBALL_WEB_FILES "${CMAKE_SOURCE_DIR}/tests/app/${replay}.txt@/replays/${replay}.txt")
endforeach()

function(gravball_web_program target)
  # The page starts the program itself (noInitialRun, then callMain after the click to
  # start) and keeps the
  # data folder in IndexedDB (IDBFS). SDL 2.26 with this Emscripten needs the two
  # library functions that cmake/web/library_funcs.json names (a file: their names begin
  # with '$', which no shell or build file passes on unharmed). Node runs the same program headless (the replay's speed).
  target_link_options(${target} PRIVATE
    -sALLOW_MEMORY_GROWTH=1
    -sEXIT_RUNTIME=0
    -sENVIRONMENT=web,node
    -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library_funcs.json
    "SHELL:-s EXPORTED_RUNTIME_METHODS=['callMain','FS','IDBFS']"
    "SHELL:-s EXPORTED_FUNCTIONS=['_main','_gravball_frame_count']"
    -lidbfs.js)
  foreach(file ${GRAVBALL_WEB_FILES})
    target_link_options(${target} PRIVATE "SHELL:--preload-file ${file}")
  endforeach()
  # A changed scene or script must link the program again (the data file is made then).
  file(GLOB_RECURSE content CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  foreach(replay ${GRAVBALL_WEB_REPLAYS})
    list(APPEND content ${CMAKE_SOURCE_DIR}/tests/app/${replay}.txt)
  endforeach()
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${content})
endfunction()
