# The player's runs on the sample data checked from their logs, screenshots and windows
# (Testing/Player, Testing/Window): each check writes only under its own folder of test-tmp, with
# its own user-data folder, so they run side by side and in any order. Several checks of one run
# read it through a fixture; a failed run fails them all with its reason.
if(NOT TARGET KestoPlayer)
  return()
endif()

set(kesto_player_checks ${CMAKE_SOURCE_DIR}/Testing/Player)

# The UI sample's run with its touch session, read by its log, widget and tween checks.
set(kesto_ui_run ${KESTO_TEST_TMP}/player-run-ui)
add_test(NAME PlayerUISampleRunsItsTouchSession COMMAND ${kesto_player_checks}/run-ui ${CMAKE_BINARY_DIR} ${kesto_ui_run})
set_tests_properties(PlayerUISampleRunsItsTouchSession PROPERTIES FIXTURES_SETUP PlayerUISampleRun)
add_test(NAME PlayerUISampleSessionLeavesACleanLog COMMAND ${kesto_player_checks}/check-ui-log ${kesto_ui_run})
add_test(NAME PlayerUISampleDrawsItsWidgetsAndKeepsItsFiles COMMAND ${kesto_player_checks}/check-ui-widgets ${kesto_ui_run})
add_test(NAME PlayerUISampleTweensEndOnTheirPlaces COMMAND ${kesto_player_checks}/check-ui-tweens ${kesto_ui_run})
set_tests_properties(PlayerUISampleSessionLeavesACleanLog PlayerUISampleDrawsItsWidgetsAndKeepsItsFiles
  PlayerUISampleTweensEndOnTheirPlaces PROPERTIES FIXTURES_REQUIRED PlayerUISampleRun)

# Runs of their own, each checked by its script.
foreach(check
    "PlayerTweenEventSamplePlaysAndStopsOnTheSessionsFrames;check-tween-events"
    "PlayerUIChoicesPageAnswersItsSessionAndKeepsTheChoices;check-ui-choices-page"
    "PlayerUIInputPageTakesTheSessionsTouchesAsTheMouseAndItsKeys;check-ui-input-page"
    "PlayerGUISampleSessionLeavesACleanLog;check-gui-sample"
    "PlayerGUISampleGrantsAndAsksForTheCamera;check-gui-authorization"
    "PlayerNetworkPairCallsEachOtherOverLoopback;check-network-pair"
    "PlayerNetworkPairMeetsThroughTheMasterServer;check-master-server")
  list(GET check 0 name)
  list(GET check 1 script)
  add_test(NAME ${name} COMMAND ${kesto_player_checks}/${script} ${CMAKE_BINARY_DIR} ${KESTO_TEST_TMP}/player-${script})
endforeach()

# The player in a desktop window on an X server of each check's own; skipped without Xvfb or
# xdotool.
foreach(check
    "PlayerWindowTakesTheMouseAsATouchAndQuitsWhenClosed;check-window-input"
    "PlayerWindowClosedDuringALevelLoadQuits;check-window-closed-loading"
    "PlayerWindowShowsTheHeadlessFrame;check-window-frame"
    "PlayerWindowQuitsWhenItsDisplayDies;check-window-lost"
    "PlayerWindowGameSessionIsClickedThroughByTheMouse;check-window-game-clicks"
    "PlayerWindowPlaysTheGameThroughToolsPlay;check-window-play-game"
    "PlayerWindowShowsTheSampleThroughToolsPlay;check-window-play-sample"
    "PlayerWindowRunsTheFirstGameOfTheReadme;check-window-first-game")
  list(GET check 0 name)
  list(GET check 1 script)
  add_test(NAME ${name} COMMAND ${CMAKE_SOURCE_DIR}/Testing/Window/${script} ${CMAKE_BINARY_DIR} ${KESTO_TEST_TMP}/player-${script})
  set_tests_properties(${name} PROPERTIES SKIP_RETURN_CODE 77)
endforeach()

# Time limits from each entry's cost measured on two cores (taskset -c 0,1 ctest -R NAME on a shared
# machine), with room to spare: a headless run of the UI, GUI or tween event sample 2-5 s, the GUI's
# three grant runs 3 s, the network pair 8 s and through the master server 5 s, a window run 1-3 s,
# the game's session clicked through its window 55 s (taskset -c 2,3).
set(kesto_player_check_timeouts
  PlayerUISampleRunsItsTouchSession 60
  PlayerUISampleSessionLeavesACleanLog 30
  PlayerUISampleDrawsItsWidgetsAndKeepsItsFiles 30
  PlayerUISampleTweensEndOnTheirPlaces 30
  PlayerTweenEventSamplePlaysAndStopsOnTheSessionsFrames 60
  PlayerUIChoicesPageAnswersItsSessionAndKeepsTheChoices 60
  PlayerUIInputPageTakesTheSessionsTouchesAsTheMouseAndItsKeys 60
  PlayerGUISampleSessionLeavesACleanLog 60
  PlayerGUISampleGrantsAndAsksForTheCamera 90
  PlayerNetworkPairCallsEachOtherOverLoopback 120
  PlayerNetworkPairMeetsThroughTheMasterServer 120
  PlayerWindowTakesTheMouseAsATouchAndQuitsWhenClosed 90
  PlayerWindowClosedDuringALevelLoadQuits 90
  PlayerWindowShowsTheHeadlessFrame 90
  PlayerWindowQuitsWhenItsDisplayDies 90
  PlayerWindowGameSessionIsClickedThroughByTheMouse 180
  PlayerWindowPlaysTheGameThroughToolsPlay 180
  PlayerWindowShowsTheSampleThroughToolsPlay 90
  PlayerWindowRunsTheFirstGameOfTheReadme 120)
while(kesto_player_check_timeouts)
  list(POP_FRONT kesto_player_check_timeouts name seconds)
  set_tests_properties(${name} PROPERTIES TIMEOUT ${seconds} ENVIRONMENT "${KESTO_TEST_ENVIRONMENT}")
endwhile()
# The longest window run starts first.
set_tests_properties(PlayerWindowGameSessionIsClickedThroughByTheMouse PROPERTIES COST 60)
