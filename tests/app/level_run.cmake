# Plays one level from a keyboard script, headless and twice, from its hub's entrance to
# the level end and back to the hub. Both runs must give the same world, load the scenes
# LOADS in that order with ARRIVALS placings of the ball (one per scene arrival: a further
# one is a death), store all GEMS collectables matching GEM_PATTERN in the save and end
# in HUB with the ball inside END_X_MIN..END_X_MAX, END_Y_MIN..END_Y_MAX (on the entrance
# it went in by).
# PREFIX_SCRIPT, if given, is played first (SCRIPT then goes on from its last frame).
# SEED_COLLECTABLES, if given, starts each run from a save that already holds that many
# collectables of no level (written by SEED_SAVE, the seed_save program), so that an entrance
# asking for collectables gathered elsewhere in the game is open. Pass both:
#   -DSEED_SAVE=$<TARGET_FILE:seed_save> -DSEED_COLLECTABLES=24
# The save is read back with the same program (seed_save --list); without SEED_SAVE it is
# taken from beside the test programs of the build.
if(NOT DEFINED SEED_SAVE)
  get_filename_component(build_dir ${GRAVBALL} DIRECTORY)
  set(SEED_SAVE ${build_dir}/tests/seed_save)
endif()
if(NOT EXISTS ${SEED_SAVE})
  message(FATAL_ERROR "no seed_save program at ${SEED_SAVE}: build the tests first")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/saved_collectables.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
if(DEFINED PREFIX_SCRIPT)
  file(READ ${PREFIX_SCRIPT} prefix)
  file(READ ${SCRIPT} rest)
  set(SCRIPT ${WORK}/script.txt)
  file(WRITE ${SCRIPT} "${prefix}\n${rest}")
endif()

function(level_run name hash_out)
  set(data ${WORK}/${name})
  if(DEFINED SEED_COLLECTABLES)
    # The seeded save names no hub, so the check below that the hub recorded itself still bites.
    execute_process(COMMAND ${SEED_SAVE} ${data} ${SEED_COLLECTABLES} SeededNoHub RESULT_VARIABLE seed_rc
                    ERROR_VARIABLE seed_err)
    if(NOT seed_rc EQUAL 0)
      message(FATAL_ERROR "${name}: could not seed the save with ${SEED_COLLECTABLES} collectables: ${seed_err}")
    endif()
  endif()
  execute_process(COMMAND ${GRAVBALL} --headless --scene ${HUB} --frames ${FRAMES} --input ${SCRIPT}
                          --data-dir ${data}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(all "${out}\n${err}")
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: gravball exited ${rc}\n${all}")
  endif()
  string(REGEX MATCHALL "Loading level: [^\n]*" loads "${err}")
  string(REPLACE "Loading level: " "" loads "${loads}")
  if(NOT loads STREQUAL "${LOADS}")
    message(FATAL_ERROR "${name}: scenes loaded were '${loads}', not '${LOADS}'\n${all}")
  endif()
  string(REGEX MATCHALL "You died" respawns "${err}")
  list(LENGTH respawns respawn_count)
  if(NOT respawn_count EQUAL ${ARRIVALS})
    message(FATAL_ERROR "${name}: ${respawn_count} placings instead of the ${ARRIVALS} scene arrivals (a death?)\n${all}")
  endif()
  if(NOT out MATCHES "scene ${HUB}:")
    message(FATAL_ERROR "${name}: the run did not end in ${HUB}\n${all}")
  endif()
  if(NOT out MATCHES "Ball position \\((-?[0-9.]+), (-?[0-9.]+)\\)")
    message(FATAL_ERROR "${name}: no ball listed\n${all}")
  endif()
  set(x ${CMAKE_MATCH_1})
  set(y ${CMAKE_MATCH_2})
  if(x LESS ${END_X_MIN} OR x GREATER ${END_X_MAX} OR y LESS ${END_Y_MIN} OR y GREATER ${END_Y_MAX})
    message(FATAL_ERROR "${name}: the ball ended at (${x}, ${y}), not at the entrance it went in by\n${all}")
  endif()

  # The level end stored the level's found collectables in the save: every one of them.
  read_saved_collectables(${name} ${data} stored_ids listed)
  set(gems "")
  foreach(id IN LISTS stored_ids)
    if(id MATCHES "^(${GEM_PATTERN})$")
      list(APPEND gems "${id}")
    endif()
  endforeach()
  list(REMOVE_DUPLICATES gems)
  list(LENGTH gems gem_count)
  if(NOT gem_count EQUAL ${GEMS})
    message(FATAL_ERROR "${name}: ${gem_count} of the level's ${GEMS} collectables found: ${gems}")
  endif()
  # The hub's level settings recorded it as the last overworld when the ball came back.
  if(NOT listed MATCHES "last overworld ${HUB}\n")
    message(FATAL_ERROR "${name}: the save does not name ${HUB} as the last overworld:\n${listed}")
  endif()
  string(REGEX MATCH "world hash [0-9a-f]+" hash "${out}")
  if(hash STREQUAL "")
    message(FATAL_ERROR "${name}: no world hash\n${all}")
  endif()
  set(${hash_out} "${hash}" PARENT_SCOPE)
endfunction()

level_run(first first_hash)
level_run(second second_hash)
if(NOT first_hash STREQUAL second_hash)
  message(FATAL_ERROR "two replays of ${SCRIPT} differ: ${first_hash} vs ${second_hash}")
endif()
message(STATUS "${SCRIPT}: ${first_hash}")
