# Time trials from outside: G-1 played from its hub (tests/app/green_run.txt) keeps its
# run as the level's best; --replay plays that file to the same time along the same path
# and writes nothing; a slower run never replaces a faster one, a faster one does; the
# ghost of the best run changes nothing of the run; and damaged, foreign or out-of-date
# records are refused with one line naming the file.
#   cmake -DGRAVBALL=... -DSCRIPT=tests/app/green_run.txt -DWORK=... -P time_trials.cmake
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(frames 1380)
set(slow_by 30)

# The same playthrough with the ball standing still for `slow_by` more frames after G-1's
# load (frame 229 of the script, the ball shown 12 frames later): the same run, later.
file(STRINGS ${SCRIPT} lines)
set(slow "")
foreach(line IN LISTS lines)
  if(line MATCHES "^([0-9]+)( .*)$" AND CMAKE_MATCH_1 GREATER_EQUAL 241)
    math(EXPR f "${CMAKE_MATCH_1} + ${slow_by}")
    set(line "${f}${CMAKE_MATCH_2}")
  endif()
  string(APPEND slow "${line}\n")
endforeach()
file(WRITE ${WORK}/slow.txt "${slow}")

function(play data script out_hash)
  math(EXPR n "${frames} + ${slow_by}")
  execute_process(COMMAND ${GRAVBALL} --headless --scene GreenOverWorld --frames ${n} --input ${script}
                          --data-dir ${data}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT out MATCHES "world hash ([0-9a-f]+)")
    message(FATAL_ERROR "playing ${script} into ${data} failed (${rc}):\n${out}\n${err}")
  endif()
  set(${out_hash} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

function(best_time data out)
  file(READ ${data}/best-G-1.json text)
  if(NOT text MATCHES "\"time\": ([0-9.e+-]+)")
    message(FATAL_ERROR "${data}/best-G-1.json has no time:\n${text}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

# A first run is the best; its replay plays to the same time along the recorded path.
play(${WORK}/a ${SCRIPT} hash_a)
if(NOT EXISTS ${WORK}/a/best-G-1.json)
  message(FATAL_ERROR "finishing G-1 kept no best run")
endif()
best_time(${WORK}/a time_a)
file(SHA256 ${WORK}/a/gameSave1 save_before)
file(SHA256 ${WORK}/a/best-G-1.json best_before)
execute_process(COMMAND ${GRAVBALL} --headless --replay ${WORK}/a/best-G-1.json --data-dir ${WORK}/a
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "replay of G-1: time ([0-9.]+) s \\(recorded ([0-9.]+) s\\)"
   OR NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2 OR NOT out MATCHES "the ball took the recorded path")
  message(FATAL_ERROR "the replay of the best run did not play it again (${rc}):\n${out}\n${err}")
endif()
file(SHA256 ${WORK}/a/gameSave1 save_after)
file(SHA256 ${WORK}/a/best-G-1.json best_after)
if(NOT save_before STREQUAL save_after OR NOT best_before STREQUAL best_after)
  message(FATAL_ERROR "watching a replay wrote the save or the records")
endif()
file(GLOB written ${WORK}/a/*)
list(LENGTH written written_count)
if(NOT written_count EQUAL 2)
  message(FATAL_ERROR "watching a replay left files behind: ${written}")
endif()

# Slower after faster keeps the faster; faster after slower replaces it.
play(${WORK}/a ${WORK}/slow.txt ignored)
file(SHA256 ${WORK}/a/best-G-1.json best_after_slow)
if(NOT best_after_slow STREQUAL best_before)
  message(FATAL_ERROR "a slower run replaced the best")
endif()
play(${WORK}/b ${WORK}/slow.txt ignored)
best_time(${WORK}/b time_slow)
play(${WORK}/b ${SCRIPT} ignored)
best_time(${WORK}/b time_b)
if(NOT time_b STREQUAL time_a OR time_slow STREQUAL time_a)
  message(FATAL_ERROR "the faster run (${time_a} s) did not replace the slower (${time_slow} s): best ${time_b} s")
endif()

# The ghost is only drawn: the same run with and without a best run to race gives the
# same world. (Both from a save where G-1 was finished once, so the gems look the same.)
file(COPY ${WORK}/a/ DESTINATION ${WORK}/with-ghost)
file(COPY ${WORK}/a/ DESTINATION ${WORK}/without-ghost)
file(REMOVE ${WORK}/without-ghost/best-G-1.json)
play(${WORK}/with-ghost ${SCRIPT} hash_with)
play(${WORK}/without-ghost ${SCRIPT} hash_without)
if(NOT hash_with STREQUAL hash_without)
  message(FATAL_ERROR "racing the ghost changed the run: ${hash_with} against ${hash_without}")
endif()

# Records that cannot be played are refused, each with one line that names the file.
file(READ ${WORK}/a/best-G-1.json good)
string(SUBSTRING "${good}" 0 200 truncated)
string(REGEX REPLACE "\"contentHash\": \"[0-9a-f]+\"" "\"contentHash\": \"0000000000000000\"" changed "${good}")
string(REGEX REPLACE "\"version\": \"[^\"]*\"" "\"version\": \"0.0.1\"" old "${good}")
string(REPLACE "\"G-1-2\"" "\"G-9-9\"" missing "${good}")
foreach(case truncated changed old missing)
  file(WRITE ${WORK}/${case}.json "${${case}}")
  execute_process(COMMAND ${GRAVBALL} --headless --replay ${WORK}/${case}.json --data-dir ${WORK}/a
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCHALL "[^\n]+" err_lines "${err}")
  list(LENGTH err_lines err_count)
  if(rc EQUAL 0 OR NOT err MATCHES "^gravball: [^\n]*${case}\\.json: " OR NOT err_count EQUAL 1)
    message(FATAL_ERROR "the ${case} record was not refused with one line naming it (${rc}):\n${out}\n${err}")
  endif()
  message(STATUS "${case}: ${err}")
endforeach()
message(STATUS "G-1's best run: ${time_a} s; its replay and its ghost hold")

# Instant retry in G-1's second segment: a tap of R restarts the segment (one death), R
# held for half a second restarts the level from its first scene.
foreach(hold 5 40)
  set(retry "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([0-9]+) " AND CMAKE_MATCH_1 GREATER_EQUAL 900)
      continue()
    endif()
    string(APPEND retry "${line}\n")
  endforeach()
  math(EXPR up "900 + ${hold}")
  string(APPEND retry "900 down R\n${up} up R\n")
  file(WRITE ${WORK}/retry-${hold}.txt "${retry}")
  execute_process(COMMAND ${GRAVBALL} --headless --scene GreenOverWorld --frames 1100 --input ${WORK}/retry-${hold}.txt
                          --data-dir ${WORK}/retry-${hold}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX MATCHALL "Loading level: [^\n]*" loads "${err}")
  string(REPLACE "Loading level: " "" loads "${loads}")
  if(hold EQUAL 5)
    set(expected "G-1;G-1-2")
  else()
    set(expected "G-1;G-1-2;G-1")
  endif()
  if(NOT rc EQUAL 0 OR NOT loads STREQUAL expected)
    message(FATAL_ERROR "R held ${hold} frames in G-1-2 loaded '${loads}', not '${expected}':\n${out}\n${err}")
  endif()
endforeach()

# Watching in the window (SDL's dummy video driver here) plays the same run; stopped after
# 100 frames it says so and writes nothing.
execute_process(COMMAND ${GRAVBALL} --replay ${WORK}/a/best-G-1.json --frames 100 --data-dir ${WORK}/a
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "stopped watching the replay of G-1 after 100 frames")
  message(FATAL_ERROR "watching the best run in a window failed (${rc}):\n${out}\n${err}")
endif()
file(SHA256 ${WORK}/a/best-G-1.json best_after_watch)
if(NOT best_after_watch STREQUAL best_before)
  message(FATAL_ERROR "watching the best run changed it")
endif()
