# Plays the green hub's first level from a keyboard script (tests/app/green_run.txt),
# headless and twice: hub -> G-1 -> G-1-2 -> hub. Both runs must give the same world,
# load the three scenes in that order with no death on the way, find all 13 of the
# level's collectables and end in the hub with the ball on the G-1 entrance it went in by.
# SCRIPT may name another input file (to see the checks fail on a broken script).
if(NOT DEFINED SCRIPT)
  set(SCRIPT ${SOURCE}/tests/app/green_run.txt)
endif()
set(FRAMES 1380)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

# Each run gets a data folder of its own: a save left by the first run would have the
# collectables found and G-2 open already, and so play a different hub.
function(green_run name hash_out)
  set(data ${WORK}/${name})
  execute_process(COMMAND ${GRAVBALL} --headless --scene GreenOverWorld --frames ${FRAMES} --input ${SCRIPT}
                          --data-dir ${data}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}\n${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: gravball exited ${rc}\n${all}")
  endif()

  # The scene loads, in order, and nothing else loaded on the way.
  string(REGEX MATCHALL "Loading level: [^\n]*" loads "${err}")
  string(REPLACE "Loading level: " "" loads "${loads}")
  if(NOT loads STREQUAL "G-1;G-1-2;GreenOverWorld")
    message(FATAL_ERROR "${name}: scenes loaded were '${loads}', not G-1, G-1-2, GreenOverWorld\n${all}")
  endif()
  # "You died" comes with every placing of the ball at a start, one per scene arrival
  # (hub, G-1, G-1-2, hub); a fifth is a death.
  string(REGEX MATCHALL "You died" respawns "${err}")
  list(LENGTH respawns respawn_count)
  if(NOT respawn_count EQUAL 4)
    message(FATAL_ERROR "${name}: ${respawn_count} respawns instead of the 4 scene arrivals (a death?)\n${all}")
  endif()

  if(NOT out MATCHES "scene GreenOverWorld:")
    message(FATAL_ERROR "${name}: the run did not end in GreenOverWorld\n${all}")
  endif()
  # The G-1 entrance is at (5, -5.3); the ball rests on the floor in front of it. The hub's
  # start is at x -8 and the G-2 entrance at x -10.
  if(NOT out MATCHES "Ball position \\((-?[0-9.]+), (-?[0-9.]+)\\)")
    message(FATAL_ERROR "${name}: no ball listed\n${all}")
  endif()
  set(x ${CMAKE_MATCH_1})
  set(y ${CMAKE_MATCH_2})
  if(x LESS 4.5 OR x GREATER 5.5 OR y LESS -5.6 OR y GREATER -5.0)
    message(FATAL_ERROR "${name}: the ball ended at (${x}, ${y}), not at the G-1 entrance (5, -5.3)\n${all}")
  endif()

  # The level end stored the level's found collectables in the save: every one of them.
  if(NOT EXISTS ${data}/gameSave1)
    message(FATAL_ERROR "${name}: no save in ${data}\n${all}")
  endif()
  file(STRINGS ${data}/gameSave1 texts)
  string(REGEX MATCHALL "g1-s[12]-gem-[0-9]+" gems "${texts}")
  list(REMOVE_DUPLICATES gems)
  list(LENGTH gems gem_count)
  if(NOT gem_count EQUAL 13)
    message(FATAL_ERROR "${name}: ${gem_count} of G-1's 13 collectables found: ${gems}")
  endif()

  string(REGEX MATCH "world hash [0-9a-f]+" hash "${out}")
  if(hash STREQUAL "")
    message(FATAL_ERROR "${name}: no world hash\n${all}")
  endif()
  set(${hash_out} "${hash}" PARENT_SCOPE)
endfunction()

green_run(first first_hash)
green_run(second second_hash)
if(NOT first_hash STREQUAL second_hash)
  message(FATAL_ERROR "two replays of the green run differ: ${first_hash} vs ${second_hash}")
endif()
message(STATUS "green run: ${first_hash}")
