# The layers' include check. Run as: cmake -DSOURCE=<source tree> -P check_layers.cmake
#
# engine/ includes nothing of game/, editor/ or app/, by any path. game/ includes nothing
# of editor/ or app/, and its subsystem folders depend downward only, in the order of
# GAME_ORDER (lowest first): a file may include headers of its own folder and of the
# folders before it, by their path from the source root ("game/core/handler.h", never
# "../core/handler.h"). The files at the top of game/ (game_components.cpp) may include
# every folder. Includes that break the order today are listed, one "file
# included-header" a line, in cmake/game_order_exceptions.txt: work left, which may only
# shrink. editor/ is a layer above the game: it may include game/ and engine/, but nothing
# of app/. No layer may include anything but a literal "path" or <path>:
# `#include SOME_MACRO` could name any file unseen.
set(GAME_ORDER core progress effects ball level ui demo)
list(JOIN GAME_ORDER " < " shown_order)

set(exceptions "")
file(STRINGS ${SOURCE}/cmake/game_order_exceptions.txt exception_lines REGEX "^[^#]")
foreach(e ${exception_lines})
  string(STRIP "${e}" e)
  list(APPEND exceptions "${e}")
endforeach()
set(used_exceptions "")

set(bad "")
file(GLOB_RECURSE files ${SOURCE}/engine/*.h ${SOURCE}/engine/*.cpp ${SOURCE}/game/*.h ${SOURCE}/game/*.cpp
     ${SOURCE}/editor/*.h ${SOURCE}/editor/*.cpp)
foreach(f ${files})
  file(RELATIVE_PATH rel ${SOURCE} ${f})
  string(REGEX MATCH "^(engine|game|editor)/([^/]*)/" _ "${rel}")
  set(layer "${CMAKE_MATCH_1}")
  set(folder "${CMAKE_MATCH_2}")
  if(NOT layer)
    string(REGEX MATCH "^(engine|game|editor)/" _ "${rel}")
    set(layer "${CMAKE_MATCH_1}")
  endif()
  list(FIND GAME_ORDER "${folder}" rank)
  file(STRINGS ${f} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line ${lines})
    string(STRIP "${line}" shown)
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*[<\"]")
      list(APPEND bad "${rel}: ${shown} (not a literal path)")
    elseif(layer STREQUAL "engine" AND line MATCHES "[<\"/](game|editor|app)/")
      list(APPEND bad "${rel}: ${shown} (the engine includes nothing of the game, the editor or the program)")
    elseif(layer STREQUAL "game" AND line MATCHES "[<\"/](editor|app)/")
      list(APPEND bad "${rel}: ${shown} (the game includes nothing of the editor or the program)")
    elseif(layer STREQUAL "editor" AND line MATCHES "[<\"/]app/")
      list(APPEND bad "${rel}: ${shown} (the editor includes nothing of the program)")
    elseif(layer STREQUAL "game" AND line MATCHES "[<\"/]\\.\\.?/")
      list(APPEND bad "${rel}: ${shown} (game/ includes by the path from the source root)")
    elseif(layer STREQUAL "game" AND folder AND line MATCHES "[<\"]game/([^/]+)/")
      set(target "${CMAKE_MATCH_1}")
      list(FIND GAME_ORDER "${target}" target_rank)
      if(rank LESS 0 OR target_rank LESS 0)
        list(APPEND bad "${rel}: ${shown} (a game folder missing from GAME_ORDER in cmake/check_layers.cmake)")
      elseif(target_rank GREATER rank)
        string(REGEX MATCH "game/[^\">]+" header "${line}")
        list(FIND exceptions "${rel} ${header}" known)
        if(known LESS 0)
          list(APPEND bad "${rel}: ${shown} (game/${folder}/ may not include game/${target}/: the order is ${shown_order})")
        else()
          list(APPEND used_exceptions "${rel} ${header}")
        endif()
      endif()
    endif()
  endforeach()
endforeach()
foreach(e ${exceptions})
  list(FIND used_exceptions "${e}" used)
  if(used LESS 0)
    message(WARNING "cmake/game_order_exceptions.txt: \"${e}\" no longer happens: remove the line")
  endif()
endforeach()
if(bad)
  list(JOIN bad "\n  " shown)
  message(FATAL_ERROR "Includes across the layers' order:\n  ${shown}\n"
                      "Move what both sides need down (an interface or an event in game/core/); "
                      "cmake/game_order_exceptions.txt lists the upward includes left from before.")
endif()
