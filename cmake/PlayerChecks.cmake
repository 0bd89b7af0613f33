# The player's runs on the sample data, each read by the checks of what it shows. A run is a
# fixture's setup (Testing/Player/run-sample): one player in a folder of its own under the test
# folder, with its own persistent data and home folders, so the runs go side by side with the
# rest of the suite in any order. The run fails when the player exits with an error, and each of
# its checks then fails too (CTest does not run them; run alone, a check reads the exit code the
# run left in its folder). Time limits: the entry's cost pinned to two cores, with room to spare.
if(TARGET KestoPlayer)
  set(KESTO_PLAYER_CHECKS ${CMAKE_SOURCE_DIR}/Testing/Player)

  # kesto_player_run(NAME FIXTURE FOLDER DATA FRAMES TIMEOUT [player arguments...])
  function(kesto_player_run name fixture folder data frames timeout)
    add_test(NAME ${name} COMMAND ${KESTO_PLAYER_CHECKS}/run-sample ${folder} ${data} ${frames} ${ARGN})
    set_tests_properties(${name} PROPERTIES TIMEOUT ${timeout} COST 10 FIXTURES_SETUP ${fixture}
      ENVIRONMENT "${KESTO_TEST_ENVIRONMENT}" PASS_REGULAR_EXPRESSION "run-sample: the player ran")
  endfunction()

  # kesto_player_check(NAME FIXTURE FOLDER SCRIPT): the check Testing/Player/SCRIPT of the run.
  function(kesto_player_check name fixture folder script)
    add_test(NAME ${name} COMMAND ${KESTO_PLAYER_CHECKS}/${script} ${folder})
    set_tests_properties(${name} PROPERTIES TIMEOUT 30 FIXTURES_REQUIRED ${fixture}
      ENVIRONMENT "${KESTO_TEST_ENVIRONMENT}" PASS_REGULAR_EXPRESSION "${script}: passed")
  endfunction()

  # The sample data for 30 frames, its sound mixed into a WAV file. Kept once elsewhere, on runs
  # of their own: the frame against its reference (PlayerSampleDataFrameMatchesItsReference) and
  # the application script's lines and screenshot
  # (PlayerEndToEnd.TheAppScriptLogsItsChecksAndLeavesItsScreenshot, 30 frames too).
  set(run ${KESTO_TEST_TMP}/player-sample)
  kesto_player_run(PlayerSampleDataRuns PlayerSampleRun ${run} ${KESTO_SAMPLE_DATA} 30 120
    -audiooutputfile ${run}/audio.wav)
  kesto_player_check(PlayerSampleDataStartsCleanly PlayerSampleRun ${run} check-startup)
  kesto_player_check(PlayerSampleDataPhysicsBehaves PlayerSampleRun ${run} check-physics)
  kesto_player_check(PlayerSampleDataTerrainLoadsAndAnswers PlayerSampleRun ${run} check-terrain)
  kesto_player_check(PlayerSampleDataParticlesEmitAndCollide PlayerSampleRun ${run} check-particles)
  kesto_player_check(PlayerSampleDataNetworkStaysOff PlayerSampleRun ${run} check-network)
  kesto_player_check(PlayerSampleDataAgentNavigates PlayerSampleRun ${run} check-navigation)
  kesto_player_check(PlayerSampleDataBindingScriptsHoldTheirLines PlayerSampleRun ${run} check-bindings)
  kesto_player_check(PlayerSampleDataOnGUICallsReadBack PlayerSampleRun ${run} check-gui)
  kesto_player_check(PlayerSampleDataAnimationFollowsItsClips PlayerSampleRun ${run} check-animation)
  kesto_player_check(PlayerSampleDataAudioIsMixed PlayerSampleRun ${run} check-audio)

  # The sample on its two-screen phone for 8 frames (its device lines:
  # PlayerEndToEnd.TheDeviceScriptLogsItsChecksOnTheSampleDevice, 8 frames too).
  set(run ${KESTO_TEST_TMP}/player-sample-device)
  kesto_player_run(PlayerSampleDataRunsOnTheSampleDevice PlayerSampleDeviceRun ${run} ${KESTO_SAMPLE_DATA} 8 120
    -devicesettings ${CMAKE_SOURCE_DIR}/tools/sample-data/SampleDevice.plist)
  kesto_player_check(PlayerSampleDataDeviceCameraKeepsToTheSecondScreen PlayerSampleDeviceRun ${run} check-device)

  # The sample data asking for OpenGL ES 1.1, for 30 frames (its frame against its reference:
  # PlayerSampleDataGLES11FrameMatchesItsReference).
  set(run ${KESTO_TEST_TMP}/player-sample-gles11)
  kesto_player_run(PlayerSampleDataRunsOnOpenGLES11 PlayerSampleGLES11Run ${run} ${KESTO_SAMPLE_DATA_GLES11} 30 120)
  kesto_player_check(PlayerSampleDataOpenGLES11StartsCleanly PlayerSampleGLES11Run ${run} check-gles11)
endif()
