# Tests of the gravball program itself: headless runs, replays, the content check.

# Writes a save with a given number of collectables, so that a level's playthrough can start
# at an entrance that asks for collectables of other levels (level_run.cmake's SEED_COLLECTABLES).
add_executable(seed_save ${CMAKE_CURRENT_SOURCE_DIR}/app/seed_save.cpp)
target_link_libraries(seed_save PRIVATE gb_game)
target_compile_options(seed_save PRIVATE ${GRAVBALL_WARNINGS})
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
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/app/g3_run.txt -DHUB=GreenOverWorld -DFRAMES=1060
                 "-DLOADS=G-3;GreenOverWorld" -DARRIVALS=3 "-DGEM_PATTERN=g3-gem-[a-z]+" -DGEMS=4
                 -DEND_X_MIN=-3.7 -DEND_X_MAX=-2.7 -DEND_Y_MIN=-3.3 -DEND_Y_MAX=-2.7
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/app/level_run.cmake)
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
# Each level's keyboard playthrough, from its hub's entrance to the level end and back.
add_test(NAME app.b1_run_replays
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_b1_run
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/app/b1_run.txt -DHUB=BlueOverWorld -DFRAMES=1200
                 "-DLOADS=B-1;BlueOverWorld" -DARRIVALS=3 "-DGEM_PATTERN=b1-gem-[a-z-]+" -DGEMS=5
                 -DEND_X_MIN=4.5 -DEND_X_MAX=5.5 -DEND_Y_MIN=-5.6 -DEND_Y_MAX=-5.0
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/app/level_run.cmake)
set_tests_properties(app.b1_run_replays PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
# From the green hub through the gate to World 2 and home again, after G-1's playthrough.
add_test(NAME app.world_gate_run_replays
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_gate_run
                 -DPREFIX_SCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/app/green_run.txt
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/app/world_gate_run.txt -DHUB=GreenOverWorld -DFRAMES=2100
                 "-DLOADS=G-1;G-1-2;GreenOverWorld;BlueOverWorld;GreenOverWorld" -DARRIVALS=6
                 "-DGEM_PATTERN=g1-s[12]-gem-[0-9]+" -DGEMS=13
                 -DEND_X_MIN=9.0 -DEND_X_MAX=10.0 -DEND_Y_MIN=-5.6 -DEND_Y_MAX=-5.0
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/app/level_run.cmake)
set_tests_properties(app.world_gate_run_replays PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
# World 4: the white hub's levels, each from its entrance to its end and back, from a save
# that holds enough collectables of the earlier worlds to open the hub's entrances.
foreach(level IN ITEMS w1)
  set(white_${level}_args -DGRAVBALL=$<TARGET_FILE:gravball> -DSEED_SAVE=$<TARGET_FILE:seed_save>
      -DSEED_COLLECTABLES=46 -DHUB=WhiteOverWorld -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_white_${level}_run
      -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/app/${level}_run.txt -DEND_Y_MIN=-5.6 -DEND_Y_MAX=-5.0)
endforeach()
add_test(NAME app.w1_run_replays
         COMMAND ${CMAKE_COMMAND} ${white_w1_args} -DFRAMES=1300 "-DLOADS=W-1;W-1-2;WhiteOverWorld" -DARRIVALS=4
                 "-DGEM_PATTERN=W-1-gem-[0-9]+" -DGEMS=7 -DEND_X_MIN=-5.5 -DEND_X_MAX=-4.5
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/app/level_run.cmake)
set_tests_properties(app.w1_run_replays PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
