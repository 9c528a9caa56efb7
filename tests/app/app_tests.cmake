# Tests of the gravball program itself: headless runs, replays, the content check.

# Writes a save with a given number of collectables, so that a level's playthrough can start
# at an entrance that asks for collectables of other levels (level_run.cmake's SEED_COLLECTABLES).
add_executable(seed_save ${CMAKE_CURRENT_SOURCE_DIR}/app/seed_save.cpp)
target_link_libraries(seed_save PRIVATE gb_game)
target_compile_options(seed_save PRIVATE ${GRAVBALL_WARNINGS})
# Writes the hostile-content corpus (tests/hostile) as seed files for the scene fuzz target.
add_executable(hostile_seeds ${CMAKE_CURRENT_SOURCE_DIR}/app/hostile_seeds.cpp)
target_link_libraries(hostile_seeds PRIVATE gb_test_support)
target_compile_options(hostile_seeds PRIVATE ${GRAVBALL_WARNINGS})
add_test(NAME app.headless_demo_is_repeatable
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_repeat
                 -DSOURCE=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/app/headless_repeat.cmake)
add_test(NAME app.content_check
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_check
                 -DSOURCE=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/app/content_check.cmake)
add_test(NAME app.screenshot
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_shot
                 -DSOURCE=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/app/screenshot.cmake)
add_test(NAME app.menu_flow
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_menu_flow
                 -DSOURCE=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/app/menu_flow.cmake)
add_test(NAME app.help_version_and_usage
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_help
                 -DSOURCE=${CMAKE_SOURCE_DIR} -DVERSION=${PROJECT_VERSION} -P ${CMAKE_CURRENT_SOURCE_DIR}/app/help.cmake)
# Installs into a temporary prefix and runs the installed program from another folder.
add_test(NAME app.installed_program_runs
         COMMAND ${CMAKE_COMMAND} -DBUILD=${CMAKE_BINARY_DIR} -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_install
                 -DSOURCE=${CMAKE_SOURCE_DIR} -DAPP_ID=${GRAVBALL_APP_ID} -DBIN_DIR=${CMAKE_INSTALL_BINDIR}
                 -DCONTENT_DIR=${GRAVBALL_INSTALL_CONTENTDIR} -DDOC_FILES=${GRAVBALL_INSTALL_DOC_FILES}
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/app/install.cmake)
# Every shipped text is in the template, and each translation is whole and compiles.
add_test(NAME app.translations_are_whole
         COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR} -DEXTRACT=$<TARGET_FILE:extract_texts>
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_translations -P ${CMAKE_CURRENT_SOURCE_DIR}/app/translations.cmake)
# No display, an unwritable data folder, an unknown scene, --option=value, bad pad mappings.
add_test(NAME app.edges
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_edges
                 -DSOURCE=${CMAKE_SOURCE_DIR} -P ${CMAKE_CURRENT_SOURCE_DIR}/app/edges.cmake)
set_tests_properties(app.edges PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
set_tests_properties(app.headless_demo_is_repeatable app.content_check app.screenshot app.menu_flow
                     app.help_version_and_usage app.installed_program_runs
                     PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")

# One level's keyboard playthrough replayed twice by level_run.cmake, from its hub (HUB)
# into the level and back: SCRIPT (tests/app/NAME.txt by default) for FRAMES frames, the
# scenes LOADS in order with ARRIVALS ball placings (one per arrival; more is a death), GEMS
# collectables whose ids match GEM_PATTERN in the save, and the ball ending inside END
# (x min, x max, y min, y max). SEED starts from a save holding that many collectables, for
# entrances that ask for them; PREFIX is a script played before SCRIPT.
function(level_replay name)
  cmake_parse_arguments(R "" "SCRIPT;HUB;FRAMES;ARRIVALS;GEM_PATTERN;GEMS;SEED;PREFIX" "LOADS;END" ${ARGN})
  if(NOT R_SCRIPT)
    set(R_SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/app/${name}.txt)
  endif()
  list(GET R_END 0 x_min)
  list(GET R_END 1 x_max)
  list(GET R_END 2 y_min)
  list(GET R_END 3 y_max)
  set(extra "")
  if(DEFINED R_SEED)
    list(APPEND extra -DSEED_SAVE=$<TARGET_FILE:seed_save> -DSEED_COLLECTABLES=${R_SEED})
  endif()
  if(DEFINED R_PREFIX)
    list(APPEND extra -DPREFIX_SCRIPT=${R_PREFIX})
  endif()
  add_test(NAME app.${name}_replays
           COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_${name}
                   -DSCRIPT=${R_SCRIPT} -DHUB=${R_HUB} -DFRAMES=${R_FRAMES} "-DLOADS=${R_LOADS}"
                   -DARRIVALS=${R_ARRIVALS} "-DGEM_PATTERN=${R_GEM_PATTERN}" -DGEMS=${R_GEMS} ${extra}
                   -DEND_X_MIN=${x_min} -DEND_X_MAX=${x_max} -DEND_Y_MIN=${y_min} -DEND_Y_MAX=${y_max}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/app/level_run.cmake)
  set_tests_properties(app.${name}_replays PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# Each level from its hub's entrance to the level end and back to the entrance it went in
# by. A level whose entrance asks for collectables starts from a save seeded with them.
# World 1.
level_replay(green_run HUB GreenOverWorld FRAMES 1380 LOADS G-1 G-1-2 GreenOverWorld ARRIVALS 4
             GEM_PATTERN "g1-s[12]-gem-[0-9]+" GEMS 13 END 4.5 5.5 -5.6 -5.0)
level_replay(g2_run HUB GreenOverWorld FRAMES 900 SEED 8 LOADS G-2 GreenOverWorld ARRIVALS 3
             GEM_PATTERN "g2-gem-[a-z0-9-]+" GEMS 5 END -10.5 -9.5 -5.6 -5.0)
level_replay(g3_run HUB GreenOverWorld FRAMES 700 LOADS G-3 GreenOverWorld ARRIVALS 3
             GEM_PATTERN "g3-gem-[a-z]+" GEMS 4 END -3.7 -2.7 -3.3 -2.7)
level_replay(g4_run HUB GreenOverWorld FRAMES 1360 SEED 3 LOADS G-4 G-4-2 GreenOverWorld ARRIVALS 4
             GEM_PATTERN "G-4-gem-[0-9]+" GEMS 9 END 0.5 1.5 -3.4 -2.7)
# World 2.
level_replay(b1_run HUB BlueOverWorld FRAMES 1200 LOADS B-1 BlueOverWorld ARRIVALS 3
             GEM_PATTERN "b1-gem-[a-z-]+" GEMS 5 END 4.5 5.5 -5.6 -5.0)
level_replay(b2_run HUB BlueOverWorld FRAMES 1560 SEED 10 LOADS B-2 B-2-2 BlueOverWorld ARRIVALS 4
             GEM_PATTERN "B-2-gem-[0-9]+" GEMS 6 END -5.0 -4.0 0.0 0.6)
level_replay(b3_run HUB BlueOverWorld FRAMES 1600 SEED 13 LOADS B-3 B-3-2 BlueOverWorld ARRIVALS 4
             GEM_PATTERN "B-3-gem-[0-9]+" GEMS 9 END -1.5 -0.5 0.0 0.6)
level_replay(b4_run HUB BlueOverWorld FRAMES 1920 SEED 16 LOADS B-4 B-4-2 BlueOverWorld ARRIVALS 4
             GEM_PATTERN "B-4-gem-[0-9]+" GEMS 10 END 2.0 3.0 0.0 0.6)
# World 3.
level_replay(p1_run HUB PurpleOverWorld FRAMES 1950 SEED 24 LOADS P-1 P-1-2 PurpleOverWorld ARRIVALS 4
             GEM_PATTERN "P-1-(2-)?gem-[0-9]+" GEMS 8 END -4.8 -3.8 -3.4 -2.7)
level_replay(p2_run HUB PurpleOverWorld FRAMES 2500 SEED 24 LOADS P-2 P-2-2 PurpleOverWorld ARRIVALS 4
             GEM_PATTERN "P-2-(2-)?gem-[0-9]+" GEMS 8 END 2.2 3.2 -3.4 -2.7)
level_replay(p3_run HUB PurpleOverWorld FRAMES 1400 SEED 27 LOADS P-3 P-3-2 PurpleOverWorld ARRIVALS 4
             GEM_PATTERN "P-3-(2-)?gem-[0-9]+" GEMS 10 END -8.8 -7.8 -3.4 -2.7)
level_replay(p4_run HUB PurpleOverWorld FRAMES 1450 SEED 30 LOADS P-4 P-4-2 PurpleOverWorld ARRIVALS 4
             GEM_PATTERN "P-4-(2-)?gem-[0-9]+" GEMS 10 END 6.2 7.2 -3.4 -2.7)
# World 4.
level_replay(w1_run HUB WhiteOverWorld FRAMES 1000 SEED 46 LOADS W-1 W-1-2 WhiteOverWorld ARRIVALS 4
             GEM_PATTERN "W-1-gem-[0-9]+" GEMS 7 END -4.5 -3.5 -5.6 -5.0)
level_replay(w2_run HUB WhiteOverWorld FRAMES 1000 SEED 46 LOADS W-2 W-2-2 WhiteOverWorld ARRIVALS 4
             GEM_PATTERN "W-2-gem-[0-9]+" GEMS 6 END 1.0 2.0 -5.6 -5.0)
level_replay(w3_run HUB WhiteOverWorld FRAMES 1250 SEED 46 LOADS W-3 W-3-2 WhiteOverWorld ARRIVALS 4
             GEM_PATTERN "W-3-gem-[0-9]+" GEMS 7 END -8.2 -7.2 -3.3 -2.7)
level_replay(w4_run HUB WhiteOverWorld FRAMES 1700 SEED 46 LOADS W-4 W-4-2 WhiteOverWorld ARRIVALS 4
             GEM_PATTERN "W-4-gem-[0-9]+" GEMS 7 END 5.5 6.5 -3.3 -2.7)
# World 5.
level_replay(r1_run HUB RedOverWorld FRAMES 960 SEED 62 LOADS R-1 R-1-2 RedOverWorld ARRIVALS 4
             GEM_PATTERN "R-1-(2-)?gem-[0-9]+" GEMS 6 END -4.0 -3.0 -3.8 -3.2)
level_replay(r2_run HUB RedOverWorld FRAMES 1660 SEED 62 LOADS R-2 R-2-2 RedOverWorld ARRIVALS 4
             GEM_PATTERN "R-2-(2-)?gem-[0-9]+" GEMS 6 END 3.0 4.0 -3.8 -3.2)
level_replay(r3_run HUB RedOverWorld FRAMES 1300 SEED 62 LOADS R-3 R-3-2 RedOverWorld ARRIVALS 4
             GEM_PATTERN "R-3-(2-)?gem-[0-9]+" GEMS 7 END -8.5 -7.5 -3.8 -3.2)
level_replay(r4_run HUB RedOverWorld FRAMES 2800 SEED 62 LOADS R-4 R-4-2 Ending RedOverWorld ARRIVALS 5
             GEM_PATTERN "R-4-(2-)?gem-[0-9]+" GEMS 7 END 7.5 8.5 -3.8 -3.2)
# The bonus world.
level_replay(s1_run HUB StarOverWorld FRAMES 1060 SEED 150 LOADS S-1 StarOverWorld ARRIVALS 3
             GEM_PATTERN "S-1-gem-[0-9]+" GEMS 4 END -4.0 -3.0 -3.8 -3.2)
level_replay(s2_run HUB StarOverWorld FRAMES 800 SEED 159 LOADS S-2 StarOverWorld ARRIVALS 3
             GEM_PATTERN "S-2-gem-[0-9]+" GEMS 5 END 3.0 4.0 -3.8 -3.2)
level_replay(s3_run HUB StarOverWorld FRAMES 800 SEED 159 LOADS S-3 StarOverWorld ARRIVALS 3
             GEM_PATTERN "S-3-gem-[0-9]+" GEMS 4 END -8.5 -7.5 -3.8 -3.2)
level_replay(s4_run HUB StarOverWorld FRAMES 1900 SEED 159 LOADS S-4 S-4-2 StarOverWorld ARRIVALS 4
             GEM_PATTERN "S-4-(2-)?gem-[0-9]+" GEMS 10 END 7.5 8.5 -3.8 -3.2)

# The gates, each from its hub through the gate to the next world's hub and home again,
# which puts the ball back out of the gate. World 2's comes after G-1's playthrough.
level_replay(world_gate_run HUB GreenOverWorld FRAMES 2100 PREFIX ${CMAKE_CURRENT_SOURCE_DIR}/app/green_run.txt
             LOADS G-1 G-1-2 GreenOverWorld BlueOverWorld GreenOverWorld ARRIVALS 6
             GEM_PATTERN "g1-s[12]-gem-[0-9]+" GEMS 13 END 9.0 10.0 -5.6 -5.0)
level_replay(purple_gate_run HUB BlueOverWorld FRAMES 700 SEED 24 LOADS PurpleOverWorld BlueOverWorld ARRIVALS 3
             GEM_PATTERN "P-[0-9]-gem-[0-9]+" GEMS 0 END 9.0 10.0 -5.6 -5.0)
level_replay(red_gate_run HUB WhiteOverWorld FRAMES 700 SEED 62 LOADS RedOverWorld WhiteOverWorld ARRIVALS 3
             GEM_PATTERN "R-[1-4]-(2-)?gem-[0-9]+" GEMS 0 END 9.0 10.0 -5.6 -5.0)
level_replay(bonus_gate_run HUB RedOverWorld FRAMES 700 SEED 150 LOADS StarOverWorld RedOverWorld ARRIVALS 3
             GEM_PATTERN "S-[0-9]-gem-[0-9]+" GEMS 0 END 9.5 10.5 -5.6 -5.0)
# The whole game from the main menu on a fresh save, every level of every world with all of
# its collectables, through each gate to the red hub, R-4's ending and the bonus world,
# replayed twice (tests/app/game_route.txt, composed by scripts/compose-route.py from the
# playthroughs above and the hub walks).
set(game_route_loads
    G-1 G-1-2 GreenOverWorld G-2 GreenOverWorld G-3 GreenOverWorld G-4 G-4-2 GreenOverWorld
    BlueOverWorld B-1 BlueOverWorld B-2 B-2-2 BlueOverWorld B-3 B-3-2 BlueOverWorld B-4 B-4-2 BlueOverWorld
    PurpleOverWorld P-1 P-1-2 PurpleOverWorld P-2 P-2-2 PurpleOverWorld P-4 P-4-2 PurpleOverWorld P-3 P-3-2
    PurpleOverWorld
    WhiteOverWorld W-2 W-2-2 WhiteOverWorld W-1 W-1-2 WhiteOverWorld W-3 W-3-2 WhiteOverWorld W-4 W-4-2
    WhiteOverWorld
    RedOverWorld R-1 R-1-2 RedOverWorld R-3 R-3-2 RedOverWorld R-2 R-2-2 RedOverWorld R-4 R-4-2 Ending RedOverWorld
    StarOverWorld S-1 StarOverWorld S-3 StarOverWorld S-2 StarOverWorld S-4 S-4-2 StarOverWorld)
add_test(NAME app.game_route_replays
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_game_route
                 -DSEED_SAVE=$<TARGET_FILE:seed_save> -DSOURCE=${CMAKE_SOURCE_DIR} "-DLOADS=${game_route_loads}"
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/app/game_route.cmake)
set_tests_properties(app.game_route_replays PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")

# Time trials: the best run of G-1 kept, replayed, raced as a ghost and refused when
# damaged (tests/app/time_trials.cmake).
add_test(NAME app.time_trials_keep_replay_and_race_the_best_run
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_time_trials
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/app/green_run.txt -P ${CMAKE_CURRENT_SOURCE_DIR}/app/time_trials.cmake)
set_tests_properties(app.time_trials_keep_replay_and_race_the_best_run
                     PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")

# The level select's "Watch best run" in a window, at x2, back to the menus
# (tests/app/watch_from_menu.cmake).
add_test(NAME app.level_select_watches_the_best_run
         COMMAND ${CMAKE_COMMAND} -DGRAVBALL=$<TARGET_FILE:gravball> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/app_watch_from_menu
                 -DSCRIPT=${CMAKE_CURRENT_SOURCE_DIR}/app/green_run.txt -DWATCH=${CMAKE_CURRENT_SOURCE_DIR}/app/watch_from_menu.txt
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/app/watch_from_menu.cmake)
set_tests_properties(app.level_select_watches_the_best_run PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
