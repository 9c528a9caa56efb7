# Writes OUTPUT, the gettext template of every text the game shows: the code's (xgettext
# over engine/, game/ and app/, keywords Tr and N_) and the scene files' (EXTRACT, the
# extract_texts tool, over assets/). SOURCE is the source tree.
find_program(XGETTEXT xgettext REQUIRED)
find_program(MSGCAT msgcat REQUIRED)
get_filename_component(work ${OUTPUT} DIRECTORY)
set(work ${work}/.pot-work)
file(MAKE_DIRECTORY ${work})
file(GLOB_RECURSE sources RELATIVE ${SOURCE} ${SOURCE}/engine/*.cpp ${SOURCE}/engine/*.h ${SOURCE}/game/*.cpp
     ${SOURCE}/game/*.h ${SOURCE}/app/*.cpp)
list(SORT sources)
execute_process(COMMAND ${XGETTEXT} --language=C++ --from-code=UTF-8 --keyword=Tr --keyword=N_ --add-location=file --omit-header
                        --sort-by-file -o ${work}/code.pot ${sources}
                WORKING_DIRECTORY ${SOURCE} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "xgettext failed (${rc}):\n${err}")
endif()
execute_process(COMMAND ${EXTRACT} ${SOURCE}/assets OUTPUT_FILE ${work}/scenes.pot RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "extract_texts failed (${rc}):\n${err}")
endif()
# A header of our own (no creation date), so that the same sources give the same file.
file(WRITE ${work}/header.pot "# The texts of gravball, for translators.\n# Copyright (C) 2026-2027 the gravball developers\n# This file is distributed under the same license as the gravball package (MIT).\nmsgid \"\"\nmsgstr \"\"\n\"Project-Id-Version: gravball\\n\"\n\"Report-Msgid-Bugs-To: gravball@users.noreply.example\\n\"\n\"MIME-Version: 1.0\\n\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n\"Content-Transfer-Encoding: 8bit\\n\"\n")
set(inputs ${work}/header.pot ${work}/scenes.pot)
if(EXISTS ${work}/code.pot)
  list(APPEND inputs ${work}/code.pot)
endif()
execute_process(COMMAND ${MSGCAT} --use-first --sort-output -o ${OUTPUT} ${inputs} RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "msgcat failed (${rc}):\n${err}")
endif()
file(REMOVE_RECURSE ${work})
