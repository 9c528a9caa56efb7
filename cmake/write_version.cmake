# Writes OUTPUT, a header with the project's version (VERSION) and the git commit of
# SOURCE, if SOURCE is a git checkout. Run at every build; the file is rewritten only
# when its text changes, so an unchanged commit rebuilds nothing.
set(commit "")
find_package(Git QUIET)
if(GIT_FOUND)
  # Only SOURCE's own checkout counts, not one that merely holds an unpacked copy of it.
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE} rev-parse --show-toplevel RESULT_VARIABLE top_rc
                  OUTPUT_VARIABLE top ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
endif()
if(GIT_FOUND AND top_rc EQUAL 0 AND EXISTS "${top}")
  file(REAL_PATH "${top}" top)
  file(REAL_PATH "${SOURCE}" source_real)
endif()
if(GIT_FOUND AND top_rc EQUAL 0 AND top STREQUAL source_real)
  execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE} describe --always --dirty --abbrev=12 --match=no-tags
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(rc EQUAL 0 AND out MATCHES "^[0-9a-f]+(-dirty)?$")
    set(commit "${out}")
  endif()
endif()
set(text "// Written by the build; do not edit.\n#define GRAVBALL_VERSION \"${VERSION}\"\n#define GRAVBALL_COMMIT \"${commit}\"\n")
if(EXISTS ${OUTPUT})
  file(READ ${OUTPUT} old)
else()
  set(old "")
endif()
if(NOT old STREQUAL text)
  file(WRITE ${OUTPUT} "${text}")
endif()
