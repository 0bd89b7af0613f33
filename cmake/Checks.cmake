# The suite's entries are registered beside what they run: each Testing/<area>/CMakeLists.txt (and
# each folder with entries of its own) names its entries with kesto_check.
#
# kesto_check(NAME COMMAND arg...
#             [TIMEOUT seconds] [COST cost] [PROCESSORS count] [SKIP_RETURN_CODE code]
#             [PASS regex...] [FAIL regex...] [SETUP fixture] [REQUIRES fixture...]
#             [ENVIRONMENT var=value...] [NO_TEST_ENVIRONMENT] [LABELS label...]
#             [WORKING_DIRECTORY folder])
#
# The entry runs in the build folder (or the one given) with every test's environment
# (KESTO_TEST_ENVIRONMENT, cmake/Kesto.cmake; NO_TEST_ENVIRONMENT leaves it out) and the variables
# given after it, and KESTO_CHECK_NAME (its name) and KESTO_CRASH_DIR, where Testing/player-run.sh
# keeps a crashed player's standard error; every entry fails on the line it prints for a crash
# ("player-run: CRASH in NAME: ..."), whatever its script does with the exit code. SETUP makes it the setup of a fixture whose checks name it in REQUIRES. Its time
# limit, like every limit of its folder, is multiplied by the build's time scale once the folder
# is read.
set(kesto_check_options PASS FAIL SETUP REQUIRES)
set(kesto_check_properties PASS_REGULAR_EXPRESSION FAIL_REGULAR_EXPRESSION FIXTURES_SETUP FIXTURES_REQUIRED)
function(kesto_check name)
  cmake_parse_arguments(A "NO_TEST_ENVIRONMENT" "TIMEOUT;COST;PROCESSORS;SKIP_RETURN_CODE;SETUP;WORKING_DIRECTORY"
    "COMMAND;PASS;FAIL;REQUIRES;ENVIRONMENT;LABELS" ${ARGN})
  if(A_UNPARSED_ARGUMENTS OR NOT A_COMMAND)
    message(FATAL_ERROR "kesto_check(${name}): a COMMAND and the options above only, not '${A_UNPARSED_ARGUMENTS}'")
  endif()
  if(NOT A_WORKING_DIRECTORY)
    set(A_WORKING_DIRECTORY ${CMAKE_BINARY_DIR})
  endif()
  add_test(NAME ${name} COMMAND ${A_COMMAND} WORKING_DIRECTORY ${A_WORKING_DIRECTORY})
  set(environment)
  if(NOT A_NO_TEST_ENVIRONMENT)
    set(environment ${KESTO_TEST_ENVIRONMENT})
  endif()
  list(APPEND environment ${A_ENVIRONMENT} "KESTO_CHECK_NAME=${name}" "KESTO_CRASH_DIR=${CMAKE_BINARY_DIR}/Testing/Temporary/Crashes")
  list(APPEND A_FAIL "player-run: CRASH in ")
  if(environment)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${environment}")
  endif()
  foreach(option TIMEOUT COST PROCESSORS SKIP_RETURN_CODE LABELS)
    if(DEFINED A_${option})
      set_tests_properties(${name} PROPERTIES ${option} "${A_${option}}")
    endif()
  endforeach()
  foreach(option property IN ZIP_LISTS kesto_check_options kesto_check_properties)
    if(DEFINED A_${option})
      set_tests_properties(${name} PROPERTIES ${property} "${A_${option}}")
    endif()
  endforeach()
  kesto_scale_timeouts_of_this_folder()
endfunction()
