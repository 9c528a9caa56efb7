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
