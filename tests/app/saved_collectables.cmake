# read_saved_collectables(NAME DATA IDS_OUT LISTED_OUT): reads the save in the data folder
# DATA back through the game's save reader (SEED_SAVE, the seed_save program, with --list)
# and sets IDS_OUT to the exact ids of its collectables and LISTED_OUT to the whole
# listing (for its other lines, such as the last overworld). Stops the test, naming NAME,
# if there is no save or it cannot be read.
function(read_saved_collectables name data ids_out listed_out)
  if(NOT EXISTS ${data}/gameSave1)
    message(FATAL_ERROR "${name}: no save in ${data}")
  endif()
  execute_process(COMMAND ${SEED_SAVE} --list ${data} RESULT_VARIABLE list_rc OUTPUT_VARIABLE listed
                  ERROR_VARIABLE list_err)
  if(NOT list_rc EQUAL 0)
    message(FATAL_ERROR "${name}: the save in ${data} could not be read: ${list_err}")
  endif()
  string(REGEX MATCHALL "collectable [^ \n]+ [^\n]+" stored "${listed}")
  set(ids "")
  foreach(entry IN LISTS stored)
    string(REGEX REPLACE "^collectable [^ ]+ " "" id "${entry}")
    list(APPEND ids "${id}")
  endforeach()
  set(${ids_out} "${ids}" PARENT_SCOPE)
  set(${listed_out} "${listed}" PARENT_SCOPE)
endfunction()
