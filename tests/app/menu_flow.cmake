# Drives the menus headless from a keyboard script (tests/app/menu_flow.txt) on a fresh
# data folder: main menu -> Options (music one step down) -> Start -> G-1 -> pause ->
# Exit level -> hub -> pause -> Main menu -> Quit. Checks the scenes loaded, that the game
# quit by itself, the saved record and the settings stored.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
set(data ${WORK}/data)
execute_process(COMMAND ${GRAVBALL} --headless --scene MainMenu --frames 900 --input ${SOURCE}/tests/app/menu_flow.txt
                        --data-dir ${data}
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
set(all "${out}\n${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gravball exited ${rc}\n${all}")
endif()

string(REGEX MATCHALL "Loading level: [^\n]*" loads "${err}")
string(REPLACE "Loading level: " "" loads "${loads}")
if(NOT loads STREQUAL "G-1;GreenOverWorld;MainMenu")
  message(FATAL_ERROR "scenes loaded were '${loads}', not G-1, GreenOverWorld, MainMenu\n${all}")
endif()
# Quit, pressed at frame 600, ends the run at the end of that frame.
if(NOT out MATCHES "quit after 601 frames")
  message(FATAL_ERROR "the game did not quit from the main menu\n${all}")
endif()
if(NOT out MATCHES "scene MainMenu:")
  message(FATAL_ERROR "the run did not end on the main menu\n${all}")
endif()

# The fresh save got its hub when the game started, and the hub's arrival saved it.
if(NOT EXISTS ${data}/gameSave1)
  message(FATAL_ERROR "no save in ${data}\n${all}")
endif()
file(STRINGS ${data}/gameSave1 texts)
if(NOT texts MATCHES "GreenOverWorld")
  message(FATAL_ERROR "the saved record does not name the green hub: ${texts}")
endif()
# The one setting changed is stored (0.9 one step of 0.1 down: the float 0.8, bytes
# cd cc 4c 3f); the others were never written.
if(NOT EXISTS ${data}/musicVolume)
  message(FATAL_ERROR "the music volume was not stored\n${all}")
endif()
file(READ ${data}/musicVolume bytes HEX)
if(NOT bytes MATCHES "cdcc4c3f")
  message(FATAL_ERROR "the stored music volume is not 0.8: ${bytes}")
endif()
foreach(key sfxVolume sensitivity fullscreen horizontalRemoteOrientation buttonIcons)
  if(EXISTS ${data}/${key})
    message(FATAL_ERROR "the setting ${key} was stored though it was never changed")
  endif()
endforeach()
message(STATUS "menu flow: ${loads}")
