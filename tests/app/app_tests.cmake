# Tests of the gravball program itself: headless runs, replays, the content check.
add_test(NAME app.headless_demo_is_repeatable
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_repeat
                 -DSOURCE=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/app/headless_repeat.cmake)
add_test(NAME app.content_check
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_check
                 -DSOURCE=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/app/content_check.cmake)
add_test(NAME app.screenshot
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_shot
                 -DSOURCE=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/app/screenshot.cmake)
add_test(NAME app.green_run_replays
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_green_run
                 -DSOURCE=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/app/green_run.cmake)
add_test(NAME app.g3_run_replays
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_g3_run
                 -DSOURCE=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/app/g3_run.cmake)
add_test(NAME app.menu_flow
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_menu_flow
                 -DSOURCE=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/app/menu_flow.cmake)
add_test(NAME app.help_version_and_usage
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_help
                 -DSOURCE=${CMAKE_SOURCE_DIR} -DVERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_SOURCE_DIR}/app/help.cmake)
# Installs into a temporary prefix and runs the installed program from another folder.
add_test(NAME app.installed_program_runs
         COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_install
                 -DSOURCE=${CMAKE_SOURCE_DIR} -DAPP_ID=${GRAVBALL_APP_ID} -P ${CMAKE_CURRENT_SOURCE_DIR}/app/install.cmake)
set_tests_properties(app.headless_demo_is_repeatable app.content_check app.screenshot app.green_run_replays app.menu_flow
                     app.g3_run_replays
                     app.help_version_and_usage app.installed_program_runs
                     PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
