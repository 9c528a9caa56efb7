# Runs the demo scene headless several ways and checks that the same seed, input and
# frame times give the same world hash, and that input changes the run.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(run_demo out_var)
  execute_process(COMMAND ${GRAVBALL} --headless --scene Demo --frames 600 --data-dir ${WORK}/data ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gravball exited ${rc}\n${out}\n${err}")
  endif()
  string(REGEX MATCH "world hash [0-9a-f]+" hash "${out}")
  if(hash STREQUAL "")
    message(FATAL_ERROR "no world hash in the output:\n${out}")
  endif()
  string(REGEX MATCH "position \\(" body "${out}")
  if(body STREQUAL "")
    message(FATAL_ERROR "no dynamic body listed in the output:\n${out}")
  endif()
  set(${out_var} "${hash}" PARENT_SCOPE)
endfunction()

run_demo(first)
run_demo(second)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "two identical runs differ: ${first} vs ${second}")
endif()

# A script that pushes with the keyboard and a pad; the demo's pusher reacts to input.
file(WRITE ${WORK}/input.txt "0 pad 0 connect \"Xbox One Controller\"\n10 down RightArrow\n200 up RightArrow\n220 pad 0 axis LeftX -1\n400 pad 0 axis LeftX 0\n")
run_demo(with_input_1 --input ${WORK}/input.txt)
run_demo(with_input_2 --input ${WORK}/input.txt)
if(NOT with_input_1 STREQUAL with_input_2)
  message(FATAL_ERROR "replaying the same input differs: ${with_input_1} vs ${with_input_2}")
endif()
if(with_input_1 STREQUAL first)
  message(FATAL_ERROR "the input script did not change the run (${first})")
endif()

# A recording made in the window replays the same way every time.
run_demo(recorded_1 --input ${SOURCE}/tests/app/demo_recording.txt)
run_demo(recorded_2 --input ${SOURCE}/tests/app/demo_recording.txt)
if(NOT recorded_1 STREQUAL recorded_2)
  message(FATAL_ERROR "replaying the window recording differs: ${recorded_1} vs ${recorded_2}")
endif()

# The practice room: a script rolls the ball to the right; the replay is the same every
# time and the ball ends well to the right of its start point.
function(ball_x x_out hash_out)
  execute_process(COMMAND ${GRAVBALL} --headless --scene Practice --frames 240 --data-dir ${WORK}/data ${ARGN}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "gravball exited ${rc} on Practice\n${out}\n${err}")
  endif()
  if(NOT out MATCHES "Ball position \\((-?[0-9.]+),")
    message(FATAL_ERROR "no ball listed in the practice run:\n${out}")
  endif()
  set(${x_out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  string(REGEX MATCH "world hash [0-9a-f]+" hash "${out}")
  set(${hash_out} "${hash}" PARENT_SCOPE)
endfunction()
file(WRITE ${WORK}/roll.txt "0 down RightArrow\n90 up RightArrow\n")
ball_x(still_x still_hash)
ball_x(rolled_x_1 rolled_hash_1 --input ${WORK}/roll.txt)
ball_x(rolled_x_2 rolled_hash_2 --input ${WORK}/roll.txt)
if(NOT rolled_hash_1 STREQUAL rolled_hash_2)
  message(FATAL_ERROR "replaying the practice roll differs: ${rolled_hash_1} vs ${rolled_hash_2}")
endif()
# if() compares numbers as doubles.
if(NOT rolled_x_1 GREATER still_x)
  message(FATAL_ERROR "the roll script did not move the ball right: ${still_x} -> ${rolled_x_1}")
endif()

# A different seed is a different run only where the scene draws random numbers; the demo
# scatters its bodies by the seed.
run_demo(other_seed --seed 7)
if(other_seed STREQUAL first)
  message(FATAL_ERROR "seed 7 gave the same world as seed 1")
endif()

# A broken input script is refused with its line number.
file(WRITE ${WORK}/bad.txt "0 down Space\n3 jump Space\n")
execute_process(COMMAND ${GRAVBALL} --headless --scene Demo --frames 10 --data-dir ${WORK}/data --input ${WORK}/bad.txt
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES ":2:")
  message(FATAL_ERROR "a bad input script was not refused with its line (rc ${rc}):\n${err}")
endif()

# A scene that is not on the build list is refused, never opened as a path.
execute_process(COMMAND ${GRAVBALL} --headless --scene ../../etc/passwd --frames 1 --data-dir ${WORK}/data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR NOT err MATCHES "--scene \\.\\./\\.\\./etc/passwd: no such scene")
  message(FATAL_ERROR "an unlisted scene name was not refused (rc ${rc}):\n${out}\n${err}")
endif()
