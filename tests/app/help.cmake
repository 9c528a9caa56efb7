# --help prints the text that the README's "The program" section shows, --version the
# project's version, and an unknown option the same usage on the error stream with exit
# status 2.
execute_process(COMMAND ${GRAVBALL} --help RESULT_VARIABLE rc OUTPUT_VARIABLE help ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT help MATCHES "^usage: gravball")
  message(FATAL_ERROR "--help failed (${rc}):\n${help}\n${err}")
endif()

# The README's copy: the first indented block after the section's heading, without the
# four spaces of indent.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(READ ${SOURCE}/README.md readme)
string(FIND "${readme}" "\n## The program\n" at)
if(at EQUAL -1)
  message(FATAL_ERROR "README.md has no \"## The program\" section")
endif()
string(SUBSTRING "${readme}" ${at} -1 section)
string(REGEX MATCH "\n\n(    [^\n]*\n(\n    [^\n]*\n)*)+" block "${section}")
string(REGEX REPLACE "\n    " "\n" block "${block}")
string(STRIP "${block}" block)
string(STRIP "${help}" help_text)
if(NOT block STREQUAL help_text)
  message(FATAL_ERROR "README.md's program section and --help differ; README shows:\n${block}\n\n--help prints:\n${help_text}")
endif()

# Every option the help lists is one the program takes: given with a value of the kind
# the help names, and --help after it, each is parsed without complaint.
string(REGEX MATCHALL "\n  (-h, )?--[a-z-]+( [A-Zx]+)?" lines "\n${help_text}")
set(value_NAME Demo)
set(value_N 1)
set(value_FILE ${WORK}/file)
set(value_S 3)
set(value_SECONDS 0.02)
set(value_WxH 64x48)
set(value_DIR ${WORK})
foreach(line ${lines})
  string(REGEX MATCH "--[a-z-]+" option "${line}")
  set(args ${option})
  if(line MATCHES " ([A-Zx]+)$")
    list(APPEND args ${value_${CMAKE_MATCH_1}})
  endif()
  execute_process(COMMAND ${GRAVBALL} --scene Demo ${args} --help RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "the help lists '${args}', which the program refuses (${rc}):\n${err}")
  endif()
endforeach()

execute_process(COMMAND ${GRAVBALL} --version RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^gravball ${VERSION}( \\(commit [0-9a-f]+(-dirty)?\\))?\n$")
  message(FATAL_ERROR "--version printed '${out}' (${rc}), not gravball ${VERSION}")
endif()

execute_process(COMMAND ${GRAVBALL} --no-such-option RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "unknown option '--no-such-option'" OR NOT err MATCHES "usage: gravball")
  message(FATAL_ERROR "an unknown option gave exit ${rc}:\n${out}\n${err}")
endif()
