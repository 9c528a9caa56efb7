# Fails when a file under engine/ includes a header of game/ or app/, by any path, or
# includes anything but a literal "path" or <path>: `#include SOME_MACRO` could name any
# file, so the engine may not use it.
# Run as: cmake -DSOURCE=<source tree> -P check_layers.cmake
file(GLOB_RECURSE files ${SOURCE}/engine/*.h ${SOURCE}/engine/*.cpp)
set(bad "")
foreach(f ${files})
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include")
  file(RELATIVE_PATH rel ${SOURCE} ${f})
  foreach(line ${lines})
    string(STRIP "${line}" shown)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]")
      list(APPEND bad "${rel}: ${shown} (not a literal path)")
    elseif(line MATCHES "[<\"/](game|app)/")
      list(APPEND bad "${rel}: ${shown}")
    endif()
  endforeach()
endforeach()
if(bad)
  list(JOIN bad "\n  " shown)
  message(FATAL_ERROR "The engine may not include the game or the program:\n  ${shown}")
endif()
