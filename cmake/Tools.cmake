# The code above the engine: the data tools' shared library, the data tool, the sample writer and
# the other programs of tools/, the benchmarks (bench/) and the fuzz targets (fuzz/). Each is an
# entry of the library manifest (cmake/LibraryManifest.cmake) beside the engine's, so that the
# include check holds its files to what it links as it holds the engine's: a tool includes the
# headers of its own folders and of the libraries it links, a test fixture (Testing/, a
# FooTestSupport or FooTests file) only with FIXTURES (the benchmarks and the fuzz targets do),
# and no engine library includes a tool's header.
set_property(GLOBAL PROPERTY KESTO_TOOLS "")

# kesto_manifest_tool(Name KIND library|program [DIRS dir...] [LINK lib...] [SOURCES file...]
#                     [FIXTURES]): the tool's entry, whether or not this build makes its target (the
# fuzz targets are entries of every build and targets of the fuzz build only). A target of the
# name adds its own links and files when the manifest is written. Relative sources are read from
# the calling folder.
function(kesto_manifest_tool name)
  cmake_parse_arguments(A "FIXTURES" "KIND" "DIRS;LINK;SOURCES" ${ARGN})
  set(sources)
  foreach(source ${A_SOURCES})
    if(NOT source MATCHES "^\\$<")
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR} NORMALIZE OUTPUT_VARIABLE source)
      list(APPEND sources ${source})
    endif()
  endforeach()
  get_property(tools GLOBAL PROPERTY KESTO_TOOLS)
  if(name IN_LIST tools)
    message(FATAL_ERROR "the tool ${name} is declared twice")
  endif()
  set_property(GLOBAL APPEND PROPERTY KESTO_TOOLS ${name})
  set_property(GLOBAL PROPERTY KESTO_TOOL_KIND_${name} ${A_KIND})
  set_property(GLOBAL PROPERTY KESTO_TOOL_DIRS_${name} ${A_DIRS})
  set_property(GLOBAL PROPERTY KESTO_TOOL_LINKS_${name} ${A_LINK})
  set_property(GLOBAL PROPERTY KESTO_TOOL_SOURCES_${name} ${sources})
  set_property(GLOBAL PROPERTY KESTO_TOOL_FIXTURES_${name} ${A_FIXTURES})
endfunction()

# The C and C++ files of a tool's folders, each with its sub-folders.
function(kesto_tool_sources out)
  set(srcs)
  foreach(d ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.c)
    list(APPEND srcs ${found})
  endforeach()
  list(SORT srcs)
  set(${out} ${srcs} PARENT_SCOPE)
endfunction()

# kesto_tool_library(Name DIRS dir... LINK lib...): a static library of the tools' shared code,
# which its links reach PUBLIC, as the engine's libraries do.
function(kesto_tool_library name)
  cmake_parse_arguments(A "" "" "DIRS;LINK" ${ARGN})
  kesto_tool_sources(srcs ${A_DIRS})
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${A_LINK})
  kesto_manifest_tool(${name} KIND library DIRS ${A_DIRS} LINK ${A_LINK} SOURCES ${srcs})
endfunction()

# kesto_tool(Name DIRS dir... [SOURCES file...] LINK lib...): a program of its folders' files and
# the files given (generated ones).
function(kesto_tool name)
  cmake_parse_arguments(A "" "" "DIRS;SOURCES;LINK" ${ARGN})
  kesto_tool_sources(srcs ${A_DIRS})
  add_executable(${name} ${srcs} ${A_SOURCES})
  target_link_libraries(${name} PRIVATE ${A_LINK})
  kesto_manifest_tool(${name} KIND program DIRS ${A_DIRS} LINK ${A_LINK} SOURCES ${srcs})
endfunction()
