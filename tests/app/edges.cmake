# The program at the edges a player or a script meets: no display, a data folder that
# cannot take files, a --scene that names no scene, --option=value, and a pad mapping
# file that cannot be read. Each says what went wrong in one place and exits accordingly.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/runtime)

# Runs gravball with `env_args` (for cmake -E env) and the program's arguments after "--".
function(run out_var err_var rc_var)
  set(env_args "")
  set(args "")
  set(in_args FALSE)
  foreach(a ${ARGN})
    if(a STREQUAL "--")
      set(in_args TRUE)
    elseif(in_args)
      list(APPEND args ${a})
    else()
      list(APPEND env_args ${a})
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env_args} ${GRAVBALL} ${args} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
  set(${out_var} "${out}" PARENT_SCOPE)
  set(${err_var} "${err}" PARENT_SCOPE)
  set(${rc_var} "${rc}" PARENT_SCOPE)
endfunction()

# No display: SDL either finds no video driver at all (x11 asked for, no X server) or
# falls back to one that shows nothing. Either way: one line on stderr, exit 1, and the
# run never plays on unseen. An empty runtime folder keeps a desktop's Wayland away.
set(no_display --unset=DISPLAY --unset=WAYLAND_DISPLAY XDG_RUNTIME_DIR=${WORK}/runtime SDL_AUDIODRIVER=dummy)
foreach(driver "--unset=SDL_VIDEODRIVER" "SDL_VIDEODRIVER=x11")
  run(out err rc ${no_display} ${driver} -- --scene Demo --data-dir ${WORK}/data)
  string(REGEX REPLACE "[^\n]" "" newlines "${err}")
  string(LENGTH "${newlines}" n)
  if(NOT rc EQUAL 1 OR NOT n EQUAL 1 OR NOT err MATCHES "^gravball: no display to open the window on")
    message(FATAL_ERROR "with no display (${driver}) gravball gave exit ${rc} and ${n} error line(s):\n${err}\n${out}")
  endif()
endforeach()
# A driver that shows nothing, asked for by name, is what the caller wants (the tests).
run(out err rc ${no_display} SDL_VIDEODRIVER=dummy -- --scene Demo --frames 3 --data-dir ${WORK}/data)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "SDL_VIDEODRIVER=dummy was refused (${rc}):\n${err}")
endif()

# A data folder that cannot be made (its parent is a file; root cannot make it either):
# the run plays, tells at warning level what cannot be saved and where, and exits 1.
file(WRITE ${WORK}/file "x")
set(bad ${WORK}/file/data)
run(out err rc -- --headless --scene GreenOverWorld --frames 300 --input ${SOURCE}/tests/app/green_run.txt
    --data-dir ${bad})
set(told "Progress cannot be saved: ${bad}: cannot create it: Not a directory")
if(NOT rc EQUAL 1 OR NOT out MATCHES "world hash [0-9a-f]+")
  message(FATAL_ERROR "a headless run that could not save gave exit ${rc}:\n${out}\n${err}")
endif()
string(FIND "${err}" "[warning] ${told}\n" at)
if(at EQUAL -1 OR NOT err MATCHES "\ngravball: Progress cannot be saved: ")
  message(FATAL_ERROR "the unsaved progress was not told at warning level:\n${err}")
endif()
if(err MATCHES "cannot read")
  message(FATAL_ERROR "a failed write is reported as a read:\n${err}")
endif()
# The same run with a folder that takes files ends well.
run(out err rc -- --headless --scene GreenOverWorld --frames 300 --input ${SOURCE}/tests/app/green_run.txt
    --data-dir ${WORK}/data)
if(NOT rc EQUAL 0 OR err MATCHES "Progress cannot be saved")
  message(FATAL_ERROR "a run that saved gave exit ${rc}:\n${err}")
endif()

# A --scene that names no scene lists the scenes there are.
run(out err rc -- --headless --scene NoSuchScene --frames 1 --data-dir ${WORK}/data)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--scene NoSuchScene: no such scene; the scenes are: [^\n]*GreenOverWorld")
  message(FATAL_ERROR "an unknown scene gave exit ${rc}:\n${err}")
endif()

# --option=value is --option value; a switch given a value is refused.
run(out1 err rc -- --headless --scene Demo --frames 30 --seed 7 --data-dir ${WORK}/data)
run(out2 err rc -- --headless --scene=Demo --frames=30 --seed=7 --data-dir=${WORK}/data)
string(REGEX MATCH "world hash [0-9a-f]+" hash1 "${out1}")
string(REGEX MATCH "world hash [0-9a-f]+" hash2 "${out2}")
if(NOT rc EQUAL 0 OR hash1 STREQUAL "" OR NOT hash1 STREQUAL hash2)
  message(FATAL_ERROR "--option=value did not run as --option value (${rc}): '${hash1}' vs '${hash2}'\n${err}")
endif()
run(out err rc -- --headless=yes --scene Demo)
if(NOT rc EQUAL 2 OR NOT err MATCHES "--headless takes no value")
  message(FATAL_ERROR "--headless=yes gave exit ${rc}:\n${err}")
endif()

# A pad mapping file that cannot be read (here a folder) is a warning; the game plays on.
run(out err rc SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy -- --scene Demo --frames 3 --pad-mappings ${WORK}
    --data-dir ${WORK}/data)
if(NOT rc EQUAL 0 OR NOT err MATCHES "\\[warning\\] input: pad mapping file ${WORK}: not a regular file")
  message(FATAL_ERROR "an unreadable pad mapping file was not a warning (${rc}):\n${err}")
endif()
