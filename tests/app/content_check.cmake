# gravball --check passes on the shipped content and fails, naming file, object and
# field, on a broken copy of it.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${GRAVBALL} --check RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the shipped content fails its check:\n${out}\n${err}")
endif()

file(COPY ${SOURCE}/assets DESTINATION ${WORK})
file(READ ${WORK}/assets/scenes/Demo.json demo)
string(REPLACE "\"radius\": 0.5" "\"radius\": \"big\"" broken "${demo}")
if(broken STREQUAL demo)
  message(FATAL_ERROR "the demo scene has no \"radius\": 0.5 field to break")
endif()
file(WRITE ${WORK}/assets/scenes/Demo.json "${broken}")
execute_process(COMMAND ${GRAVBALL} --check --assets ${WORK}/assets RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "a broken scene passed the check:\n${out}")
endif()
if(NOT out MATCHES "Demo.json" OR NOT out MATCHES "radius")
  message(FATAL_ERROR "the check's message does not name the file and field:\n${out}")
endif()

# An entrance whose level was taken off the build list is refused, naming the hub's file,
# the entrance's portal and the field.
file(COPY ${SOURCE}/assets/scenes/Demo.json DESTINATION ${WORK}/assets/scenes)
file(READ ${WORK}/assets/scenes/index.json index)
string(REPLACE "\"G-2\", " "" shortened "${index}")
if(shortened STREQUAL index)
  message(FATAL_ERROR "the build list has no \"G-2\", entry to remove")
endif()
file(WRITE ${WORK}/assets/scenes/index.json "${shortened}")
execute_process(COMMAND ${GRAVBALL} --check --assets ${WORK}/assets RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(rc EQUAL 0)
  message(FATAL_ERROR "an entrance to a level off the build list passed the check:\n${out}")
endif()
if(NOT out MATCHES "GreenOverWorld.json: object \"G-2 Entrance/Portal\"[^\n]*sceneToLoadName[^\n]*scene \"G-2\" is not on the build list")
  message(FATAL_ERROR "the check's message does not name the hub, the entrance and the field:\n${out}")
endif()
