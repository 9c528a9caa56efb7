# Installs the build into a fresh prefix and runs the installed program from another
# folder: it must find its content in PREFIX/CONTENT_DIR (share/gravball, or
# share/games/gravball as the Debian package lays it out) by itself, play the demo
# scene headless and pass --check. A missing install rule fails here. Then the ways to
# point it elsewhere: GRAVBALL_ASSETS_DIR and --assets win over the installed content,
# and with no content anywhere it names where it looked.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/elsewhere)
set(prefix ${WORK}/prefix)
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD} --prefix ${prefix} RESULT_VARIABLE rc OUTPUT_VARIABLE out
                ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}):\n${out}\n${err}")
endif()

set(gravball ${prefix}/${BIN_DIR}/gravball)
set(installed_files ${BIN_DIR}/gravball ${CONTENT_DIR}/scenes/index.json ${CONTENT_DIR}/templates/ball.json
    share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/${APP_ID}.svg share/icons/hicolor/48x48/apps/${APP_ID}.png
    share/icons/hicolor/256x256/apps/${APP_ID}.png share/man/man6/gravball.6.gz
    share/locale/de/LC_MESSAGES/gravball.mo share/locale/es/LC_MESSAGES/gravball.mo)
if(DOC_FILES)
  list(APPEND installed_files share/doc/gravball/copyright)
endif()
foreach(f ${installed_files})
  if(NOT EXISTS ${prefix}/${f})
    message(FATAL_ERROR "not installed: ${f}")
  endif()
endforeach()
# Every shipped scene is installed (the build list names them).
file(GLOB scenes RELATIVE ${SOURCE}/assets ${SOURCE}/assets/scenes/*.json ${SOURCE}/assets/templates/*.json)
foreach(s ${scenes})
  if(NOT EXISTS ${prefix}/${CONTENT_DIR}/${s})
    message(FATAL_ERROR "content not installed: ${s}")
  endif()
endforeach()

# The run never sees the caller's content setting.
set(run ${CMAKE_COMMAND} -E env --unset=GRAVBALL_ASSETS_DIR)
function(installed out_var rc_var)
  execute_process(COMMAND ${run} ${ARGN} WORKING_DIRECTORY ${WORK}/elsewhere RESULT_VARIABLE rc OUTPUT_VARIABLE out
                  ERROR_VARIABLE err)
  set(${out_var} "${out}\n${err}" PARENT_SCOPE)
  set(${rc_var} ${rc} PARENT_SCOPE)
endfunction()

installed(out rc ${gravball} --headless --scene Demo --frames 60 --data-dir ${WORK}/data)
if(NOT rc EQUAL 0 OR NOT out MATCHES "world hash [0-9a-f]+")
  message(FATAL_ERROR "the installed program did not play the demo scene (${rc}):\n${out}")
endif()
installed(out rc ${gravball} --check)
if(NOT rc EQUAL 0 OR NOT out MATCHES "content check passed: ${prefix}/${CONTENT_DIR}")
  message(FATAL_ERROR "the installed program's --check did not pass on its installed content (${rc}):\n${out}")
endif()

# A copy of the content with a broken scene: named by the environment or by --assets,
# it is the one checked, not the installed one.
file(COPY ${SOURCE}/assets DESTINATION ${WORK})
file(READ ${WORK}/assets/scenes/Demo.json demo)
string(REPLACE "\"radius\": 0.5" "\"radius\": \"big\"" broken "${demo}")
file(WRITE ${WORK}/assets/scenes/Demo.json "${broken}")
installed(out rc ${CMAKE_COMMAND} -E env GRAVBALL_ASSETS_DIR=${WORK}/assets ${gravball} --check)
if(rc EQUAL 0 OR NOT out MATCHES "Demo.json")
  message(FATAL_ERROR "GRAVBALL_ASSETS_DIR did not name the content checked (${rc}):\n${out}")
endif()
installed(out rc ${gravball} --check --assets ${WORK}/assets)
if(rc EQUAL 0 OR NOT out MATCHES "Demo.json")
  message(FATAL_ERROR "--assets did not name the content checked (${rc}):\n${out}")
endif()

# No content where the program looks: exit 1 with every place named.
file(RENAME ${prefix}/${CONTENT_DIR} ${prefix}/${CONTENT_DIR}-moved)
installed(out rc ${gravball} --headless --scene Demo --frames 1 --data-dir ${WORK}/data)
if(NOT rc EQUAL 1 OR NOT out MATCHES "no game content found" OR NOT out MATCHES "${prefix}/${CONTENT_DIR}")
  message(FATAL_ERROR "without content the installed program did not say where it looked (${rc}):\n${out}")
endif()
installed(out rc ${gravball} --check --assets ${WORK}/no-such-folder)
if(NOT rc EQUAL 1 OR NOT out MATCHES "${WORK}/no-such-folder \\(--assets\\)")
  message(FATAL_ERROR "a missing --assets folder was not named (${rc}):\n${out}")
endif()

# The desktop files pass their validators where the validators are installed
# (scripts/package.sh installs them and always runs them).
find_program(DESKTOP_FILE_VALIDATE desktop-file-validate)
if(DESKTOP_FILE_VALIDATE)
  execute_process(COMMAND ${DESKTOP_FILE_VALIDATE} ${prefix}/share/applications/${APP_ID}.desktop
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0 OR NOT "${out}${err}" STREQUAL "")
    message(FATAL_ERROR "desktop-file-validate:\n${out}${err}")
  endif()
endif()
find_program(APPSTREAMCLI appstreamcli)
if(APPSTREAMCLI)
  execute_process(COMMAND ${APPSTREAMCLI} validate --no-net ${prefix}/share/metainfo/${APP_ID}.metainfo.xml
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "appstreamcli validate:\n${out}${err}")
  endif()
endif()
