# The translations are whole: the template po/gravball.pot holds every text the game shows
# (made anew here from the code and the scene files), and every po/<code>.po translates
# each of them, with no fuzzy or untranslated entry, and compiles with msgfmt --check.
find_program(MSGFMT msgfmt REQUIRED)
find_program(MSGCMP msgcmp REQUIRED)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE} -DEXTRACT=${EXTRACT} -DOUTPUT=${WORK}/fresh.pot
                        -P ${SOURCE}/cmake/make_pot.cmake
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "making the template failed (${rc}):\n${out}\n${err}")
endif()
file(STRINGS ${WORK}/fresh.pot ids REGEX "^msgid ")
list(LENGTH ids n)
if(n LESS 50)
  message(FATAL_ERROR "the template made from the sources holds only ${n} texts:\n${out}\n${err}")
endif()
execute_process(COMMAND ${MSGCMP} --use-untranslated ${SOURCE}/po/gravball.pot ${WORK}/fresh.pot
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "po/gravball.pot lacks texts the game shows (make it anew: cmake --build build --target gravball_pot):\n${out}${err}")
endif()
file(GLOB pos ${SOURCE}/po/*.po)
list(LENGTH pos languages)
if(languages LESS 2)
  message(FATAL_ERROR "expected at least two translations in po/, found ${languages}")
endif()
foreach(po ${pos})
  execute_process(COMMAND ${MSGFMT} --check --statistics -o ${WORK}/check.mo ${po}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR "${out}${err}" MATCHES "fuzzy|untranslated")
    message(FATAL_ERROR "${po} does not compile whole (${rc}):\n${out}${err}")
  endif()
  # msgcmp counts an untranslated or fuzzy entry as missing.
  execute_process(COMMAND ${MSGCMP} ${po} ${WORK}/fresh.pot RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${po} does not translate every text the game shows:\n${out}${err}")
  endif()
endforeach()
