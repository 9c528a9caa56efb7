# Plays G-3 from the green hub with a keyboard script (tests/app/g3_run.txt), headless and
# twice: hub -> G-3 -> hub. Both runs must give the same world, load the two scenes in
# that order with no death on the way, find all 4 of the level's gems and end in the hub
# with the ball on the G-3 entrance it went in by.
# SCRIPT may name another input file (to see the checks fail on a broken script).
if(NOT DEFINED SCRIPT)
  set(SCRIPT ${SOURCE}/tests/app/g3_run.txt)
endif()
set(FRAMES 1060)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(g3_run name hash_out)
  set(data ${WORK}/${name})
  execute_process(COMMAND ${GRAVBALL} --headless --scene GreenOverWorld --frames ${FRAMES} --input ${SCRIPT}
                          --data-dir ${data}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}\n${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: gravball exited ${rc}\n${all}")
  endif()

  string(REGEX MATCHALL "Loading level: [^\n]*" loads "${err}")
  string(REPLACE "Loading level: " "" loads "${loads}")
  if(NOT loads STREQUAL "G-3;GreenOverWorld")
    message(FATAL_ERROR "${name}: scenes loaded were '${loads}', not G-3, GreenOverWorld\n${all}")
  endif()
  # One "You died" per placing of the ball at a start: hub, G-3, hub. A fourth is a death.
  string(REGEX MATCHALL "You died" respawns "${err}")
  list(LENGTH respawns respawn_count)
  if(NOT respawn_count EQUAL 3)
    message(FATAL_ERROR "${name}: ${respawn_count} respawns instead of the 3 scene arrivals (a death?)\n${all}")
  endif()

  if(NOT out MATCHES "scene GreenOverWorld:")
    message(FATAL_ERROR "${name}: the run did not end in GreenOverWorld\n${all}")
  endif()
  # The G-3 entrance is at (-3.2, -2.9), on its ledge; the ball rests in front of it.
  if(NOT out MATCHES "Ball position \\((-?[0-9.]+), (-?[0-9.]+)\\)")
    message(FATAL_ERROR "${name}: no ball listed\n${all}")
  endif()
  set(x ${CMAKE_MATCH_1})
  set(y ${CMAKE_MATCH_2})
  if(x LESS -3.7 OR x GREATER -2.7 OR y LESS -3.3 OR y GREATER -2.7)
    message(FATAL_ERROR "${name}: the ball ended at (${x}, ${y}), not at the G-3 entrance (-3.2, -2.9)\n${all}")
  endif()

  if(NOT EXISTS ${data}/gameSave1)
    message(FATAL_ERROR "${name}: no save in ${data}\n${all}")
  endif()
  file(STRINGS ${data}/gameSave1 texts)
  string(REGEX MATCHALL "g3-gem-[a-z]+" gems "${texts}")
  list(REMOVE_DUPLICATES gems)
  list(LENGTH gems gem_count)
  if(NOT gem_count EQUAL 4)
    message(FATAL_ERROR "${name}: ${gem_count} of G-3's 4 gems found: ${gems}")
  endif()

  string(REGEX MATCH "world hash [0-9a-f]+" hash "${out}")
  if(hash STREQUAL "")
    message(FATAL_ERROR "${name}: no world hash\n${all}")
  endif()
  set(${hash_out} "${hash}" PARENT_SCOPE)
endfunction()

g3_run(first first_hash)
g3_run(second second_hash)
if(NOT first_hash STREQUAL second_hash)
  message(FATAL_ERROR "two replays of the G-3 run differ: ${first_hash} vs ${second_hash}")
endif()
message(STATUS "G-3 run: ${first_hash}")
