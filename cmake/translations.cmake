# Translations with GNU gettext: po/<code>.po holds a language's translations of the texts
# in po/gravball.pot (the texts of the code, taken by xgettext, and of the scene files,
# taken by tools/extract_texts). Each is checked and compiled with msgfmt into
# locale/<code>/LC_MESSAGES/gravball.mo beside the program in the build folder, and
# installed under share/locale, where the program finds it by its path relative to its
# own folder (see app/main.cpp). `cmake --build build --target gravball_pot` makes the
# template anew from the sources; merge it into each .po with msgmerge.
find_program(MSGFMT_EXECUTABLE msgfmt)
if(NOT MSGFMT_EXECUTABLE)
  message(FATAL_ERROR "msgfmt not found: install gettext (scripts/setup.sh does)")
endif()
file(GLOB GRAVBALL_PO_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/po/*.po)
set(GRAVBALL_BUILD_LOCALE_DIR ${CMAKE_BINARY_DIR}/locale)
set(mo_files "")
foreach(po ${GRAVBALL_PO_FILES})
  get_filename_component(code ${po} NAME_WE)
  set(mo ${GRAVBALL_BUILD_LOCALE_DIR}/${code}/LC_MESSAGES/gravball.mo)
  add_custom_command(OUTPUT ${mo}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${GRAVBALL_BUILD_LOCALE_DIR}/${code}/LC_MESSAGES
                     COMMAND ${MSGFMT_EXECUTABLE} --check -o ${mo} ${po}
                     DEPENDS ${po} COMMENT "Compiling the ${code} translation" VERBATIM)
  list(APPEND mo_files ${mo})
  install(FILES ${mo} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${code}/LC_MESSAGES)
endforeach()
add_custom_target(gravball_translations ALL DEPENDS ${mo_files})
add_dependencies(gravball gravball_translations)

file(RELATIVE_PATH GRAVBALL_LOCALE_FROM_BIN "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}"
     "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_LOCALEDIR}")
target_compile_definitions(gravball PRIVATE GRAVBALL_LOCALE_FROM_BIN="${GRAVBALL_LOCALE_FROM_BIN}")

# The texts of the scene files, for the template (and the test that every shipped text
# has a translation).
add_executable(extract_texts ${CMAKE_SOURCE_DIR}/tools/extract_texts.cpp)
target_link_libraries(extract_texts PRIVATE nlohmann_json::nlohmann_json)
target_compile_options(extract_texts PRIVATE ${GRAVBALL_WARNINGS})
add_custom_target(gravball_pot
                  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DEXTRACT=$<TARGET_FILE:extract_texts>
                          -DOUTPUT=${CMAKE_SOURCE_DIR}/po/gravball.pot -P ${CMAKE_SOURCE_DIR}/cmake/make_pot.cmake
                  DEPENDS extract_texts COMMENT "Making po/gravball.pot from the sources" VERBATIM)
