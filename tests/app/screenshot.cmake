# An off-screen frame of the demo scene is written as a PNG.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${GRAVBALL} --scene Demo --screenshot ${WORK}/demo.png --frames 30 --size 320x180
                        --data-dir ${WORK}/data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "screenshot failed (${rc}):\n${out}\n${err}")
endif()
file(READ ${WORK}/demo.png head LIMIT 8 HEX)
if(NOT head STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "demo.png is not a PNG file (${head})")
endif()

# A screenshot that cannot be written is a failure, with the reason, never "wrote".
if(EXISTS /dev/full)
  execute_process(COMMAND ${GRAVBALL} --scene Demo --screenshot /dev/full --frames 1 --size 64x36
                          --data-dir ${WORK}/data
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(rc EQUAL 0 OR out MATCHES "wrote")
    message(FATAL_ERROR "a screenshot to /dev/full was reported as written (${rc}):\n${out}\n${err}")
  endif()
  if(NOT err MATCHES "screenshot not written: .*/dev/full: No space left on device")
    message(FATAL_ERROR "the failure does not say why:\n${err}")
  endif()
endif()
execute_process(COMMAND ${GRAVBALL} --scene Demo --screenshot ${WORK}/no-such-folder/demo.png --frames 1
                        --size 64x36 --data-dir ${WORK}/data
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(rc EQUAL 0 OR EXISTS ${WORK}/no-such-folder)
  message(FATAL_ERROR "a screenshot into a missing folder was reported as written (${rc}):\n${out}\n${err}")
endif()
