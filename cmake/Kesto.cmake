# Build helpers shared by every folder group.
#
# Sources are found by globbing, so adding a file needs no CMake edit:
#   Foo.cpp              -> the group's library
#   FooTests.cpp         -> the group's test executable (GoogleTest, registered with CTest)
#   FooTestSupport.cpp   -> compiled into the test executable only (fixtures, writers)

set(KESTO_TEST_TMP ${CMAKE_BINARY_DIR}/test-tmp)
file(MAKE_DIRECTORY ${KESTO_TEST_TMP}/home ${KESTO_TEST_TMP}/tmp ${KESTO_TEST_TMP}/data ${KESTO_TEST_TMP}/cache)

# Sanitizer run-time options, one block per sanitizer, each option with its reason. A test
# executable reads them before main (the sanitizers' default-options hooks) and hands them on
# through the environment to every process it starts (the player, re-executed test children).
set(KESTO_ASAN_OPTIONS
  # The embedded runtime copies a thread's stack with memcpy when it enters a GC region; the
  # interceptor reads that as a stack-buffer-underflow.
  replace_intrin=0
  # The embedded runtime and the GL driver keep some blocks until exit by design.
  detect_leaks=0)
set(KESTO_UBSAN_OPTIONS
  # A report fails the test instead of scrolling past in its output.
  halt_on_error=1
  print_stacktrace=1)
list(JOIN KESTO_ASAN_OPTIONS ":" KESTO_ASAN_OPTIONS)
list(JOIN KESTO_UBSAN_OPTIONS ":" KESTO_UBSAN_OPTIONS)

# Environment of every test process: nothing is written outside the build folder. The software
# driver's shader cache is one folder of the build, shared by every player a test starts:
# compiling the sample's shaders is most of a player's start-up, and a cached shader is the same
# code. A test program itself keeps the cache off (see kesto_add_test_executable).
set(KESTO_TEST_ENVIRONMENT
  "MESA_SHADER_CACHE_DISABLE=false"
  "MESA_SHADER_CACHE_DIR=${CMAKE_BINARY_DIR}/mesa-shader-cache"
  "MONO_CRASH_NOFILE=1"
  "MONO_DEBUG=no-gdb-backtrace"
  "LC_ALL=C.UTF-8"
  "HOME=${KESTO_TEST_TMP}/home"
  "TMPDIR=${KESTO_TEST_TMP}/tmp"
  "TEST_TMPDIR=${KESTO_TEST_TMP}/tmp"
  "XDG_DATA_HOME=${KESTO_TEST_TMP}/data"
  "XDG_CACHE_HOME=${KESTO_TEST_TMP}/cache"
  "KESTO_SOURCE_DIR=${CMAKE_SOURCE_DIR}"
  "KESTO_BUILD_DIR=${CMAKE_BINARY_DIR}"
  # tools/play in a test uses the built tree as it is: a target with work left fails the test,
  # named, and CTest never builds under the entries running beside it.
  "KESTO_PLAY_AS_BUILT=1")

# ThreadSanitizer: the same options for every test process (through __tsan_default_options in
# Testing/TestEnvironment.cpp, read before any constructor runs) and for the processes the tests
# start (through the environment). One suppressions file names the uninstrumented code whose
# reports the engine cannot mend, each with its reason.
# second_deadlock_stack: both stacks of a lock-order inversion.
# ignore_noninstrumented_modules: the embedded runtime's JIT code belongs to no module, so no
# suppression can name it, and its C library calls (memcpy and memset into objects the collector
# recycles, ordered by the collector's own stop-the-world) would be reported, as would the engine's
# later accesses to that memory and the runtime's allocations inside its signal handlers (the
# reports of tree a09fb053 without it); suppressing those would hide the engine's own races on
# managed memory. It stops checking the C library calls of every uninstrumented library (the
# runtime, Mesa, libcurl, ENet, Bullet, FreeType, Xlib); the engine's own accesses are still
# checked (a race planted between two engine threads is reported).
set(KESTO_TSAN_OPTIONS "suppressions=${CMAKE_SOURCE_DIR}/Testing/tsan-suppressions.txt second_deadlock_stack=1 ignore_noninstrumented_modules=1")
list(APPEND KESTO_TEST_ENVIRONMENT "TSAN_OPTIONS=${KESTO_TSAN_OPTIONS}")
# Time limits (CTest's TIMEOUTs, the check scripts' timeouts and waits, the test programs' waits
# for the players they start) are measured on plain builds. A sanitizer build runs the player
# slower (about three times with the address and undefined-behaviour checks, five to ten with the
# thread checks), so every limit is multiplied by KESTO_TEST_TIME_SCALE: CTest's
# here (kesto_scale_test_timeouts), the scripts' and the programs' through KESTO_TIME_SCALE in
# the environment (Testing/TestTimeScale.h in C++).
set(KESTO_TIME_SCALE "" CACHE STRING "Factor of every test time limit (empty: 1, 8 with ThreadSanitizer, 3 with the other sanitizers)")
if(NOT KESTO_TIME_SCALE STREQUAL "")
  set(KESTO_TEST_TIME_SCALE ${KESTO_TIME_SCALE})
elseif(KESTO_SANITIZE MATCHES "thread")
  set(KESTO_TEST_TIME_SCALE 8)
elseif(KESTO_SANITIZE)
  set(KESTO_TEST_TIME_SCALE 3)
else()
  set(KESTO_TEST_TIME_SCALE 1)
endif()
if(NOT KESTO_TEST_TIME_SCALE MATCHES "^[1-9][0-9]*$")
  message(FATAL_ERROR "KESTO_TIME_SCALE must be a whole number of at least 1, not '${KESTO_TEST_TIME_SCALE}'")
endif()
list(APPEND KESTO_TEST_ENVIRONMENT "KESTO_TIME_SCALE=${KESTO_TEST_TIME_SCALE}")

# A program's whole run can be split into shards side by side for a quick local suite; CI turns
# that off so that each program's tests run once more all in one process.
option(KESTO_WHOLE_RUN_SHARDING "Split the long whole-program test runs into shards side by side" ON)

# Run at the end of each folder that adds tests (kesto_scale_timeouts_of_this_folder): multiplies
# the TIMEOUT of each of its tests by the time scale and hands the scale to the ones whose
# environment lacks it.
function(kesto_scale_test_timeouts)
  get_property(tests DIRECTORY PROPERTY TESTS)
  foreach(test ${tests})
    get_test_property(${test} TIMEOUT timeout)
    if(timeout)
      math(EXPR timeout "${timeout} * ${KESTO_TEST_TIME_SCALE}")
      set_tests_properties(${test} PROPERTIES TIMEOUT ${timeout})
    endif()
    get_test_property(${test} ENVIRONMENT environment)
    if(NOT environment)
      set(environment)
    endif()
    if(NOT "${environment}" MATCHES "KESTO_TIME_SCALE=")
      list(APPEND environment "KESTO_TIME_SCALE=${KESTO_TEST_TIME_SCALE}")
      set_tests_properties(${test} PROPERTIES ENVIRONMENT "${environment}")
    endif()
  endforeach()
endfunction()
# Every folder that adds tests calls this once or more: its tests are scaled once, when it is read.
function(kesto_scale_timeouts_of_this_folder)
  get_property(scaled DIRECTORY PROPERTY KESTO_SCALES_TEST_TIMEOUTS)
  if(NOT scaled)
    set_property(DIRECTORY PROPERTY KESTO_SCALES_TEST_TIMEOUTS ON)
    cmake_language(DEFER CALL kesto_scale_test_timeouts)
  endif()
endfunction()
include(${CMAKE_CURRENT_LIST_DIR}/Checks.cmake)

# Processes a test starts through a script (the player run by Testing/Player/check-player-image) get the
# address and undefined-behaviour options the same way.
list(APPEND KESTO_TEST_ENVIRONMENT "ASAN_OPTIONS=${KESTO_ASAN_OPTIONS}" "UBSAN_OPTIONS=${KESTO_UBSAN_OPTIONS}")

include(${CMAKE_CURRENT_LIST_DIR}/LibraryManifest.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/Tools.cmake)

# A library is a list of folders, each with its sub-folders, except a sub-folder that another
# library lists, which is wholly that library's (Runtime/ExportGenerated/<area>/, the OpenGL ES
# devices under Runtime/GfxDevice/). The order the libraries are declared in does not matter for
# that: a folder listed inside one an earlier library lists leaves that library (and its tests).
set_property(GLOBAL PROPERTY KESTO_LIBRARY_FOLDERS "")

# True in out when path lies inside folder (both relative to the source tree), not the folder itself.
function(kesto_folder_holds out folder path)
  string(LENGTH "${folder}/" length)
  string(SUBSTRING "${path}" 0 ${length} head)
  if(head STREQUAL "${folder}/")
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Drops from the list variable named files the paths (absolute, or relative to the source tree)
# that lie inside folder; generator expressions stay.
function(kesto_drop_folder files folder)
  set(kept)
  foreach(path ${${files}})
    set(inside FALSE)
    if(NOT path MATCHES "^\\$<")
      cmake_path(ABSOLUTE_PATH path BASE_DIRECTORY ${CMAKE_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE absolute)
      file(RELATIVE_PATH relative ${CMAKE_SOURCE_DIR} ${absolute})
      kesto_folder_holds(inside ${folder} "${relative}")
    endif()
    if(NOT inside)
      list(APPEND kept ${path})
    endif()
  endforeach()
  set(${files} ${kept} PARENT_SCOPE)
endfunction()

# The files of a target that lie inside folder leave it.
function(kesto_release_folder target folder)
  if(NOT TARGET ${target})
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  if(NOT sources)
    return()
  endif()
  kesto_drop_folder(sources ${folder})
  if(NOT sources)
    message(FATAL_ERROR "${folder}/ leaves ${target} with no files: list the folder's library first")
  endif()
  set_property(TARGET ${target} PROPERTY SOURCES ${sources})
endfunction()

# The library's files: its folders' C and C++ files, less those of sub-folders listed before by
# other libraries; FooTests.cpp and FooTestSupport.cpp go to its test program.
function(kesto_glob_sources out_srcs out_tests)
  get_property(claimed GLOBAL PROPERTY KESTO_LIBRARY_FOLDERS)
  set(srcs)
  foreach(d ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.c)
    foreach(entry ${claimed})
      string(REPLACE "|" ";" entry "${entry}")
      list(GET entry 0 folder)
      kesto_folder_holds(inside ${d} ${folder})
      if(inside)
        kesto_drop_folder(found ${folder})
      endif()
    endforeach()
    list(APPEND srcs ${found})
  endforeach()
  list(REMOVE_DUPLICATES srcs)
  set(tests ${srcs})
  list(FILTER tests INCLUDE REGEX "(Tests|TestSupport)\\.cpp$")
  list(FILTER srcs EXCLUDE REGEX "(Tests|TestSupport)\\.cpp$")
  set(${out_srcs} ${srcs} PARENT_SCOPE)
  set(${out_tests} ${tests} PARENT_SCOPE)
endfunction()

# kesto_library(Name DIRS dir... [LINK lib...] [PRIVATE_LINK lib...] [TEST_LINK lib...]): LINK is
# PUBLIC (the libraries above see its headers too), PRIVATE_LINK the library's own (linked into the
# programs, its headers and settings kept from them).
function(kesto_library name)
  cmake_parse_arguments(A "" "" "DIRS;LINK;PRIVATE_LINK;TEST_LINK" ${ARGN})
  kesto_glob_sources(srcs tests ${A_DIRS})
  if(A_PRIVATE_LINK AND NOT srcs)
    message(FATAL_ERROR "kesto_library(${name}): PRIVATE_LINK needs files of its own")
  endif()
  if(srcs)
    add_library(${name} STATIC ${srcs})
    target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} PUBLIC ${A_LINK})
    target_link_libraries(${name} PRIVATE ${A_PRIVATE_LINK})
    if(name MATCHES "^KestoPlatform")
      kesto_use_engine_precompiled_header(${name} PLATFORM)
    else()
      kesto_use_engine_precompiled_header(${name})
    endif()
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${name} INTERFACE ${A_LINK})
  endif()
  if(tests)
    kesto_add_test_executable(${name}Tests SOURCES ${tests} LINK ${name} ${A_TEST_LINK})
  endif()
  kesto_claim_folders(${name} ${A_DIRS})
  # For the library manifest (cmake/LibraryManifest.cmake).
  set_property(GLOBAL APPEND PROPERTY KESTO_LIBRARIES ${name})
endfunction()

# The target's folders, each listed once: one inside a folder an earlier target lists leaves that
# target (and its test program).
function(kesto_claim_folders name)
  get_property(claimed GLOBAL PROPERTY KESTO_LIBRARY_FOLDERS)
  foreach(d ${ARGN})
    foreach(entry ${claimed})
      string(REPLACE "|" ";" entry "${entry}")
      list(GET entry 0 folder)
      list(GET entry 1 owner)
      if(folder STREQUAL d)
        message(FATAL_ERROR "${d}/ is listed by ${owner} and ${name}: a folder belongs to one library")
      endif()
      kesto_folder_holds(inside ${folder} ${d})
      if(inside)
        kesto_release_folder(${owner} ${d})
        kesto_release_folder(${owner}Tests ${d})
      endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY KESTO_LIBRARY_FOLDERS "${d}|${name}")
  endforeach()
  set_target_properties(${name} PROPERTIES KESTO_DIRS "${ARGN}")
endfunction()

# kesto_executable(Name DIRS dir... LINK lib...): a program of the engine built from folders of
# its own (the player's entry), checked like a library (cmake/LibraryManifest.cmake).
function(kesto_executable name)
  cmake_parse_arguments(A "" "" "DIRS;LINK" ${ARGN})
  kesto_glob_sources(srcs tests ${A_DIRS})
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${A_LINK})
  kesto_claim_folders(${name} ${A_DIRS})
  set_property(GLOBAL APPEND PROPERTY KESTO_EXECUTABLES ${name})
endfunction()

# The test programs' own files keep line tables only in a RelWithDebInfo build: stack traces and
# sanitizer reports still name file and line, the engine libraries keep their full debug
# information, and the test files compile about a quarter faster.
option(KESTO_TEST_FULL_DEBUG_INFO "Full debug information in the test programs' own files" OFF)
set(KESTO_TEST_DEBUG_OPTIONS)
if(NOT KESTO_TEST_FULL_DEBUG_INFO)
  set(KESTO_TEST_DEBUG_OPTIONS "$<$<CONFIG:RelWithDebInfo>:-g1>")
endif()

# The entry point and the environment set-up of every test program, compiled once for all of them.
add_library(KestoTestMain OBJECT ${CMAKE_SOURCE_DIR}/Testing/TestMain.cpp ${CMAKE_SOURCE_DIR}/Testing/TestEnvironment.cpp)
target_link_libraries(KestoTestMain PRIVATE GTest::gtest)
target_compile_options(KestoTestMain PRIVATE ${KESTO_TEST_DEBUG_OPTIONS})
target_include_directories(KestoTestMain PRIVATE ${CMAKE_SOURCE_DIR})
# Test discovery splits list-valued properties, so the environment travels into the
# executable itself and is set there before main.
string(REPLACE ";" "|" kesto_test_program_environment "${KESTO_TEST_ENVIRONMENT}")
# The cache's writer thread does not survive a fork: a death-test child that exits through exit()
# waits for it for ever in the driver's exit handler. The sample player runs of a test program
# (their own processes, ended by _exit) turn it on (Classes/SamplePlayerTestSupport.cpp).
string(REPLACE "MESA_SHADER_CACHE_DISABLE=false" "MESA_SHADER_CACHE_DISABLE=true" kesto_test_program_environment
  "${kesto_test_program_environment}")
set_source_files_properties(${CMAKE_SOURCE_DIR}/Testing/TestEnvironment.cpp
  PROPERTIES COMPILE_DEFINITIONS "KESTO_TEST_ENVIRONMENT=\"${kesto_test_program_environment}\";KESTO_TEST_TMP=\"${KESTO_TEST_TMP}\";KESTO_ASAN_OPTIONS=\"${KESTO_ASAN_OPTIONS}\";KESTO_UBSAN_OPTIONS=\"${KESTO_UBSAN_OPTIONS}\";KESTO_TSAN_OPTIONS=\"${KESTO_TSAN_OPTIONS}\"")
# The entries that run beside others: the software rasteriser draws on the drawing thread of each
# of their players, as the player's own default has it (Platform/GL/RasteriserThreads.h: a thread of
# the rasteriser's own can unlock a freed fence). Set here as well, so that no entry takes another
# count from the environment it was started in. Not compiled into the programs: a program's whole
# run in one process (CI's) takes the player's default.
set(KESTO_TEST_PARALLEL_ENVIRONMENT "LP_NUM_THREADS=0")
list(APPEND KESTO_TEST_ENVIRONMENT ${KESTO_TEST_PARALLEL_ENVIRONMENT})

# The test programs' precompiled header: the test framework (a hundred thousand lines in every test
# file) and the standard headers most test files include. One header is built for the programs
# that see the embedded runtime's flags (it defines _REENTRANT, which the C library reads) and one
# for the others, each used by every program of its kind (kesto_share_test_precompiled_headers).
option(KESTO_TEST_PCH "Compile the test programs with a shared precompiled header" ON)
set(KESTO_TEST_PRECOMPILED_HEADERS <gtest/gtest.h> <algorithm> <cmath> <cstdio> <cstdlib> <cstring>
  <functional> <memory> <string> <thread> <vector>)
set_property(GLOBAL PROPERTY KESTO_TEST_PROGRAMS "")

# True in out when the target links lib, directly or through the libraries it links.
function(kesto_links_transitively out target lib)
  set(seen)
  set(queue ${target})
  set(found FALSE)
  while(queue)
    list(POP_FRONT queue t)
    if(t STREQUAL lib)
      set(found TRUE)
      break()
    endif()
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(type ${t} TYPE)
    set(deps)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${t} LINK_LIBRARIES)
      if(direct)
        list(APPEND deps ${direct})
      endif()
    endif()
    get_target_property(interface ${t} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND deps ${interface})
    endif()
    foreach(d ${deps})
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" d "${d}")
      list(APPEND queue ${d})
    endforeach()
  endwhile()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Run once every library is declared: each test program reuses the precompiled header of its kind.
function(kesto_share_test_precompiled_headers)
  get_property(programs GLOBAL PROPERTY KESTO_TEST_PROGRAMS)
  foreach(name ${programs})
    kesto_links_transitively(mono ${name} PkgConfig::MONO)
    if(mono)
      set(owner KestoTestPrecompiledMono)
    else()
      set(owner KestoTestPrecompiled)
    endif()
    if(NOT TARGET ${owner})
      set(src ${CMAKE_BINARY_DIR}/generated/${owner}.cpp)
      file(CONFIGURE OUTPUT ${src} CONTENT "// Owner of the test programs' shared precompiled header.\n")
      add_library(${owner} OBJECT ${src})
      target_compile_options(${owner} PRIVATE ${KESTO_TEST_DEBUG_OPTIONS})
      target_link_libraries(${owner} PRIVATE GTest::gtest GTest::gmock)
      if(mono)
        target_link_libraries(${owner} PRIVATE PkgConfig::MONO)
      endif()
      target_precompile_headers(${owner} PRIVATE ${KESTO_TEST_PRECOMPILED_HEADERS})
      # The compiler cache hashes the header's build without its time stamp (clang).
      target_compile_options(${owner} PRIVATE "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
    endif()
    target_precompile_headers(${name} REUSE_FROM ${owner})
    # The compiler cache sees the header through the preprocessor (gcc).
    target_compile_options(${name} PRIVATE "$<$<CXX_COMPILER_ID:GNU>:-fpch-preprocess>")
  endforeach()
endfunction()
if(KESTO_TEST_PCH)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kesto_share_test_precompiled_headers)
endif()

# The engine's precompiled headers: the standard headers most engine files include and, for the
# engine's own libraries, the labelled memory, string and array headers that two thirds of them
# include. The platform kits below the foundation get the standard headers only. As for the test
# programs, one header is built per kind and per set of the embedded runtime's flags, and every
# library, tool, benchmark and fuzz target of that kind reuses it.
option(KESTO_ENGINE_PCH "Compile the engine libraries and tools with shared precompiled headers" ON)
set(KESTO_PLATFORM_PRECOMPILED_HEADERS <algorithm> <atomic> <cmath> <cstddef> <cstdint> <cstdio> <cstdlib>
  <cstring> <iterator> <limits> <map> <new> <set> <string> <string_view> <tuple> <type_traits> <utility>
  <vector>)
set(KESTO_ENGINE_PRECOMPILED_HEADERS ${KESTO_PLATFORM_PRECOMPILED_HEADERS}
  [["Runtime/Utilities/MemoryManager.h"]] [["Runtime/Utilities/EngineString.h"]]
  [["Runtime/Utilities/dynamic_array.h"]])
set_property(GLOBAL PROPERTY KESTO_ENGINE_PCH_TARGETS "")

# kesto_use_engine_precompiled_header(Target [PLATFORM]): the target's C++ files reuse the engine's
# shared header (PLATFORM: the standard headers only), chosen once every library is declared.
function(kesto_use_engine_precompiled_header target)
  cmake_parse_arguments(A "PLATFORM" "" "" ${ARGN})
  if(A_PLATFORM)
    set_property(GLOBAL APPEND PROPERTY KESTO_ENGINE_PCH_TARGETS "${target}:Platform")
  else()
    set_property(GLOBAL APPEND PROPERTY KESTO_ENGINE_PCH_TARGETS "${target}:Engine")
  endif()
endfunction()

function(kesto_share_engine_precompiled_headers)
  get_property(entries GLOBAL PROPERTY KESTO_ENGINE_PCH_TARGETS)
  foreach(entry ${entries})
    string(REPLACE ":" ";" entry "${entry}")
    list(GET entry 0 name)
    list(GET entry 1 kind)
    kesto_links_transitively(mono ${name} PkgConfig::MONO)
    set(owner Kesto${kind}Precompiled)
    if(mono)
      string(APPEND owner Mono)
    endif()
    if(NOT TARGET ${owner})
      set(src ${CMAKE_BINARY_DIR}/generated/${owner}.cpp)
      file(CONFIGURE OUTPUT ${src} CONTENT "// Owner of the engine's shared precompiled header.\n")
      add_library(${owner} OBJECT ${src})
      target_include_directories(${owner} PRIVATE ${CMAKE_SOURCE_DIR})
      if(mono)
        target_link_libraries(${owner} PRIVATE PkgConfig::MONO)
      endif()
      if(kind STREQUAL "Platform")
        set(headers ${KESTO_PLATFORM_PRECOMPILED_HEADERS})
      else()
        set(headers ${KESTO_ENGINE_PRECOMPILED_HEADERS})
      endif()
      target_precompile_headers(${owner} PRIVATE ${headers})
      target_compile_options(${owner} PRIVATE "$<$<CXX_COMPILER_ID:Clang>:SHELL:-Xclang -fno-pch-timestamp>")
    endif()
    target_precompile_headers(${name} REUSE_FROM ${owner})
    target_compile_options(${name} PRIVATE "$<$<AND:$<CXX_COMPILER_ID:GNU>,$<COMPILE_LANGUAGE:CXX>>:-fpch-preprocess>")
  endforeach()
endfunction()
if(KESTO_ENGINE_PCH)
  cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL kesto_share_engine_precompiled_headers)
endif()

# kesto_add_test_executable(Name SOURCES src... LINK lib...)
function(kesto_add_test_executable name)
  cmake_parse_arguments(A "" "" "SOURCES;LINK" ${ARGN})
  add_executable(${name} ${A_SOURCES} $<TARGET_OBJECTS:KestoTestMain>)
  target_link_libraries(${name} PRIVATE ${A_LINK} GTest::gtest GTest::gmock)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE ${KESTO_TEST_DEBUG_OPTIONS})
  set_property(GLOBAL APPEND PROPERTY KESTO_TEST_PROGRAMS ${name})
  kesto_scale_timeouts_of_this_folder()
  # A test's cap is a hang guard: the player runs start up to three players, which take minutes
  # on a loaded machine.
  # CTest starts the costliest entries first: KESTO_TEST_COST_<program> is the cost of each of its
  # single tests (0 by default), KESTO_WHOLE_RUN_COST_<program> that of its whole run or of each
  # shard (10 by default: a whole program outlasts its single tests).
  set(cost 0)
  if(DEFINED KESTO_TEST_COST_${name})
    set(cost ${KESTO_TEST_COST_${name}})
  endif()
  set(whole_cost 10)
  if(DEFINED KESTO_WHOLE_RUN_COST_${name})
    set(whole_cost ${KESTO_WHOLE_RUN_COST_${name}})
  endif()
  # Their tests are listed when CTest runs, after kesto_scale_test_timeouts: scaled here.
  # KESTO_WHOLE_RUN_ONLY_<program> leaves its single tests out while its whole run is sharded
  # (the local suite): the shards run every one of them, in order.
  math(EXPR single_timeout "300 * ${KESTO_TEST_TIME_SCALE}")
  math(EXPR discovery_timeout "5 * ${KESTO_TEST_TIME_SCALE}")
  if(NOT (KESTO_WHOLE_RUN_SHARDING AND KESTO_WHOLE_RUN_ONLY_${name}))
    gtest_discover_tests(${name}
      DISCOVERY_MODE PRE_TEST
      DISCOVERY_TIMEOUT ${discovery_timeout}
      WORKING_DIRECTORY ${KESTO_TEST_TMP}
      PROPERTIES TIMEOUT ${single_timeout} COST ${cost} ENVIRONMENT "${KESTO_TEST_PARALLEL_ENVIRONMENT}")
  endif()
  # The whole program once more, in one process, so that no test leans on running alone. Its
  # temporary folders are its own: it runs beside the single tests.
  set(whole ${KESTO_TEST_TMP}/whole/${name})
  file(MAKE_DIRECTORY ${whole}/home ${whole}/tmp ${whole}/data ${whole}/cache)
  # KESTO_WHOLE_RUN_EXCLUDE_<program> names suites left out of that run, each with its reason
  # where it is set.
  set(filter)
  if(DEFINED KESTO_WHOLE_RUN_EXCLUDE_${name})
    set(filter "--gtest_filter=-${KESTO_WHOLE_RUN_EXCLUDE_${name}}")
  endif()
  # KESTO_WHOLE_RUN_SHARDS_<program> splits that run into so many processes side by side, each
  # running every Nth test of the program in order (the test framework's sharding), each with its
  # own temporary folders. With KESTO_WHOLE_RUN_SHARDING off (CI) every program's whole run is
  # one process, started first.
  set(shards 1)
  if(DEFINED KESTO_WHOLE_RUN_SHARDS_${name})
    set(shards ${KESTO_WHOLE_RUN_SHARDS_${name}})
  endif()
  if(NOT KESTO_WHOLE_RUN_SHARDING)
    math(EXPR whole_cost "${whole_cost} * ${shards}")
    set(shards 1)
  endif()
  if(shards GREATER 1)
    foreach(shard RANGE 1 ${shards})
      set(folder ${whole}/shard-${shard})
      file(MAKE_DIRECTORY ${folder}/home ${folder}/tmp ${folder}/data ${folder}/cache)
      math(EXPR index "${shard} - 1")
      add_test(NAME ${name}Shard${shard}of${shards} COMMAND ${name} ${filter} WORKING_DIRECTORY ${folder})
      set_tests_properties(${name}Shard${shard}of${shards} PROPERTIES TIMEOUT 1800 COST ${whole_cost}
        ENVIRONMENT "KESTO_TEST_TMP=${folder};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index};${KESTO_TEST_PARALLEL_ENVIRONMENT}")
    endforeach()
  else()
    add_test(NAME ${name} COMMAND ${name} ${filter} WORKING_DIRECTORY ${whole})
    set_tests_properties(${name} PROPERTIES TIMEOUT 1800 COST ${whole_cost} ENVIRONMENT "KESTO_TEST_TMP=${whole}")
  endif()
endfunction()
