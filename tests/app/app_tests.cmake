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
# G-2's entrance asks for 8 collectables: the replay starts from a save that holds them.
add_test(NAME app.g2_run_replays
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_g2_run
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/app/g2_run.txt -DHUB=GreenOverWorld -DFRAMES=900
                 -DSEED_SAVE=$<TARGET_FILE:seed_save> -DSEED_COLLECTABLES=8
                 "-DLOADS=G-2;GreenOverWorld" -DARRIVALS=3 "-DGEM_PATTERN=g2-gem-[a-z0-9-]+" -DGEMS=5
                 -DEND_X_MIN=-10.5 -DEND_X_MAX=-9.5 -DEND_Y_MIN=-5.6 -DEND_Y_MAX=-5.0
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
                     app.g2_run_replays app.g3_run_replays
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
# World 3: each purple level's keyboard playthrough, from its entrance in the purple hub to
# the level end and back, starting from a save with the collectables that open the entrance.
function(purple_level_run level frames loads arrivals gem_pattern gems seed x_min x_max y_min y_max)
  string(TOLOWER ${level} lower)
  string(REPLACE "-" "" short ${lower})
  add_test(NAME app.${short}_run_replays
           COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_${short}_run
                   -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/app/${short}_run.txt -DHUB=PurpleOverWorld -DFRAMES=${frames}
                   "-DLOADS=${loads}" -DARRIVALS=${arrivals} "-DGEM_PATTERN=${gem_pattern}" -DGEMS=${gems}
                   -DSEED_SAVE=$<TARGET_FILE:seed_save> -DSEED_COLLECTABLES=${seed}
                   -DEND_X_MIN=${x_min} -DEND_X_MAX=${x_max} -DEND_Y_MIN=${y_min} -DEND_Y_MAX=${y_max}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/app/level_run.cmake)
  set_tests_properties(app.${short}_run_replays PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()
#                level frames loads                      arrivals gem ids         gems     seed  end x      end y
purple_level_run(P-1  1950   "P-1;P-1-2;PurpleOverWorld"      4 "P-1-(2-)?gem-[0-9]+" 8        24    -4.8 -3.8  -3.4 -2.7)
purple_level_run(P-2  2500   "P-2;P-2-2;PurpleOverWorld"      4 "P-2-(2-)?gem-[0-9]+" 8        24     2.2  3.2  -3.4 -2.7)
purple_level_run(P-3  1400   "P-3;P-3-2;PurpleOverWorld"      4 "P-3-(2-)?gem-[0-9]+" 10       27    -8.8 -7.8  -3.4 -2.7)
purple_level_run(P-4  1450   "P-4;P-4-2;PurpleOverWorld"      4 "P-4-(2-)?gem-[0-9]+" 10       30     6.2  7.2  -3.4 -2.7)
# The way into World 3 and home: the blue hub's gate opens at 24 and leads to the purple hub,
# whose portal home puts the ball back out of that gate.
add_test(NAME app.purple_gate_run_replays
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_purple_gate_run
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/app/purple_gate_run.txt -DHUB=BlueOverWorld -DFRAMES=700
                 "-DLOADS=PurpleOverWorld;BlueOverWorld" -DARRIVALS=3 "-DGEM_PATTERN=P-[0-9]-gem-[0-9]+" -DGEMS=0
                 -DSEED_SAVE=$<TARGET_FILE:seed_save> -DSEED_COLLECTABLES=24
                 -DEND_X_MIN=9.0 -DEND_X_MAX=10.0 -DEND_Y_MIN=-5.6 -DEND_Y_MAX=-5.0
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/app/level_run.cmake)
set_tests_properties(app.purple_gate_run_replays PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
# The blue world's levels and G-4, each from its hub's entrance to the level end and back,
# from a save seeded with the collectables its entrance asks for.
add_test(NAME app.b2_run_replays
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_b2_run
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/app/b2_run.txt -DHUB=BlueOverWorld -DFRAMES=1560
                 "-DLOADS=B-2;B-2-2;BlueOverWorld" -DARRIVALS=4 "-DGEM_PATTERN=B-2-gem-[0-9]+" -DGEMS=6
                 -DSEED_SAVE=$<TARGET_FILE:seed_save> -DSEED_COLLECTABLES=10
                 -DEND_X_MIN=-5.0 -DEND_X_MAX=-4.0 -DEND_Y_MIN=0.0 -DEND_Y_MAX=0.6
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/app/level_run.cmake)
set_tests_properties(app.b2_run_replays PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
add_test(NAME app.b3_run_replays
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_b3_run
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/app/b3_run.txt -DHUB=BlueOverWorld -DFRAMES=1600
                 "-DLOADS=B-3;B-3-2;BlueOverWorld" -DARRIVALS=4 "-DGEM_PATTERN=B-3-gem-[0-9]+" -DGEMS=9
                 -DSEED_SAVE=$<TARGET_FILE:seed_save> -DSEED_COLLECTABLES=13
                 -DEND_X_MIN=-1.5 -DEND_X_MAX=-0.5 -DEND_Y_MIN=0.0 -DEND_Y_MAX=0.6
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/app/level_run.cmake)
set_tests_properties(app.b3_run_replays PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
add_test(NAME app.b4_run_replays
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_b4_run
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/app/b4_run.txt -DHUB=BlueOverWorld -DFRAMES=1920
                 "-DLOADS=B-4;B-4-2;BlueOverWorld" -DARRIVALS=4 "-DGEM_PATTERN=B-4-gem-[0-9]+" -DGEMS=10
                 -DSEED_SAVE=$<TARGET_FILE:seed_save> -DSEED_COLLECTABLES=16
                 -DEND_X_MIN=2.0 -DEND_X_MAX=3.0 -DEND_Y_MIN=0.0 -DEND_Y_MAX=0.6
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/app/level_run.cmake)
set_tests_properties(app.b4_run_replays PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
add_test(NAME app.g4_run_replays
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_g4_run
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/app/g4_run.txt -DHUB=GreenOverWorld -DFRAMES=1360
                 "-DLOADS=G-4;G-4-2;GreenOverWorld" -DARRIVALS=4 "-DGEM_PATTERN=G-4-gem-[0-9]+" -DGEMS=9
                 -DSEED_SAVE=$<TARGET_FILE:seed_save> -DSEED_COLLECTABLES=3
                 -DEND_X_MIN=0.5 -DEND_X_MAX=1.5 -DEND_Y_MIN=-3.4 -DEND_Y_MAX=-2.7
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/app/level_run.cmake)
set_tests_properties(app.g4_run_replays PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
# World 4: the white hub's levels, each from its entrance to its end and back, from a save
# that holds enough collectables of the earlier worlds to open the hub's entrances.
foreach(level IN ITEMS w1 w2 w3 w4)
  set(white_${level}_args -DGRAVBALL=$<TARGET_FILE:gravball> -DSEED_SAVE=$<TARGET_FILE:seed_save>
      -DSEED_COLLECTABLES=46 -DHUB=WhiteOverWorld -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_white_${level}_run
      -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/app/${level}_run.txt)
endforeach()
add_test(NAME app.w1_run_replays
         COMMAND ${CMAKE_COMMAND} ${white_w1_args} -DFRAMES=1000 "-DLOADS=W-1;W-1-2;WhiteOverWorld" -DARRIVALS=4
                 "-DGEM_PATTERN=W-1-gem-[0-9]+" -DGEMS=7 -DEND_X_MIN=-4.5 -DEND_X_MAX=-3.5 -DEND_Y_MIN=-5.6
                 -DEND_Y_MAX=-5.0 -P ${CMAKE_CURRENT_SOURCE_DIR}/app/level_run.cmake)
add_test(NAME app.w2_run_replays
         COMMAND ${CMAKE_COMMAND} ${white_w2_args} -DFRAMES=1000 "-DLOADS=W-2;W-2-2;WhiteOverWorld" -DARRIVALS=4
                 "-DGEM_PATTERN=W-2-gem-[0-9]+" -DGEMS=6 -DEND_X_MIN=1.0 -DEND_X_MAX=2.0 -DEND_Y_MIN=-5.6
                 -DEND_Y_MAX=-5.0 -P ${CMAKE_CURRENT_SOURCE_DIR}/app/level_run.cmake)
add_test(NAME app.w3_run_replays
         COMMAND ${CMAKE_COMMAND} ${white_w3_args} -DFRAMES=1250 "-DLOADS=W-3;W-3-2;WhiteOverWorld" -DARRIVALS=4
                 "-DGEM_PATTERN=W-3-gem-[0-9]+" -DGEMS=7 -DEND_X_MIN=-8.2 -DEND_X_MAX=-7.2 -DEND_Y_MIN=-3.3
                 -DEND_Y_MAX=-2.7 -P ${CMAKE_CURRENT_SOURCE_DIR}/app/level_run.cmake)
add_test(NAME app.w4_run_replays
         COMMAND ${CMAKE_COMMAND} ${white_w4_args} -DFRAMES=1700 "-DLOADS=W-4;W-4-2;WhiteOverWorld" -DARRIVALS=4
                 "-DGEM_PATTERN=W-4-gem-[0-9]+" -DGEMS=7 -DEND_X_MIN=5.5 -DEND_X_MAX=6.5 -DEND_Y_MIN=-3.3
                 -DEND_Y_MAX=-2.7 -P ${CMAKE_CURRENT_SOURCE_DIR}/app/level_run.cmake)
set_tests_properties(app.w1_run_replays app.w2_run_replays app.w3_run_replays app.w4_run_replays
                     PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
# World 5's playthroughs, each from the red hub's entrance to the level end and back, from
# a save seeded with enough collectables for every entrance of the hub. One row a level:
# level, frames, collectables, and the span of x around its entrance where the ball ends.
foreach(row "R-1;960;6;-4.0;-3.0" "R-2;1660;6;3.0;4.0" "R-3;1300;7;-8.5;-7.5" "R-4;1300;7;7.5;8.5")
  list(GET row 0 level)
  list(GET row 1 frames)
  list(GET row 2 gems)
  list(GET row 3 x_min)
  list(GET row 4 x_max)
  string(TOLOWER ${level} lower)
  string(REPLACE "-" "" script ${lower})
  add_test(NAME app.${script}_run_replays
           COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_${script}_run
                   -DSEED_SAVE=$<TARGET_FILE:seed_save> -DSEED_COLLECTABLES=62
                   -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/app/${script}_run.txt -DHUB=RedOverWorld -DFRAMES=${frames}
                   "-DLOADS=${level};${level}-2;RedOverWorld" -DARRIVALS=4 "-DGEM_PATTERN=${level}-(2-)?gem-[0-9]+"
                   -DGEMS=${gems} -DEND_X_MIN=${x_min} -DEND_X_MAX=${x_max} -DEND_Y_MIN=-3.8 -DEND_Y_MAX=-3.2
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/app/level_run.cmake)
  set_tests_properties(app.${script}_run_replays PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endforeach()
# From the white hub through the World 5 gate to the red hub and home again.
add_test(NAME app.red_gate_run_replays
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_red_gate_run
                 -DSEED_SAVE=$<TARGET_FILE:seed_save> -DSEED_COLLECTABLES=62
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/app/red_gate_run.txt -DHUB=WhiteOverWorld -DFRAMES=700
                 "-DLOADS=RedOverWorld;WhiteOverWorld" -DARRIVALS=3 "-DGEM_PATTERN=R-[1-4]-(2-)?gem-[0-9]+" -DGEMS=0
                 -DEND_X_MIN=9.0 -DEND_X_MAX=10.0 -DEND_Y_MIN=-5.6 -DEND_Y_MAX=-5.0
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/app/level_run.cmake)
set_tests_properties(app.red_gate_run_replays PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
