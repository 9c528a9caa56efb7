# Watching a best run from the level select, in a window (SDL's dummy video driver): G-1
# is played from its hub (SCRIPT) so that its run is kept; then the menus are driven to
# Levels -> G-1 -> "Watch best run", the run is watched at x2 (a pad's X) and x4 (the key
# 4) to its end, and the game
# comes back to the menus. The watched run takes the recorded path, sample for sample, to
# the recorded time; neither the save nor the record changes. (Its world hash is not the
# one `--replay --headless` prints: that run opens the level on its own, with a game
# manager of the level's start point, not the menus' one.)
#   cmake -DGRAVBALL=... -DSCRIPT=tests/app/green_run.txt -DWATCH=tests/app/watch_from_menu.txt -DWORK=... -P watch_from_menu.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(data ${WORK}/data)
execute_process(COMMAND ${GRAVBALL} --headless --scene GreenOverWorld --frames 1380 --input ${SCRIPT} --data-dir ${data}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS ${data}/best-G-1.json)
  message(FATAL_ERROR "playing G-1 kept no best run (${rc}):\n${out}\n${err}")
endif()
file(SHA256 ${data}/gameSave1 save_before)
file(SHA256 ${data}/best-G-1.json best_before)

execute_process(COMMAND ${GRAVBALL} --scene MainMenu --frames 1400 --input ${WATCH} --data-dir ${data}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}\n${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gravball exited ${rc}\n${all}")
endif()
if(NOT out MATCHES "watching the best run of G-1")
  message(FATAL_ERROR "the level select did not start watching G-1's best run\n${all}")
endif()
if(NOT out MATCHES "replay of G-1: time ([0-9.]+) s \\(recorded ([0-9.]+) s\\)" OR NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
  message(FATAL_ERROR "the watched run did not reach its recorded time\n${all}")
endif()
if(NOT out MATCHES "the ball took the recorded path")
  message(FATAL_ERROR "the watched run left the recorded path\n${all}")
endif()
if(NOT out MATCHES "in scene MainMenu;")
  message(FATAL_ERROR "the game did not come back to the menus after watching\n${all}")
endif()
file(SHA256 ${data}/gameSave1 save_after)
file(SHA256 ${data}/best-G-1.json best_after)
if(NOT save_before STREQUAL save_after OR NOT best_before STREQUAL best_after)
  message(FATAL_ERROR "watching changed the save or the kept run\n${all}")
endif()
