# Managed assemblies: C# sources compiled with mcs into the build's data folder layout.
find_program(KESTO_MCS mcs REQUIRED)
set(KESTO_MANAGED_DIR ${CMAKE_BINARY_DIR}/Data/Managed)
set(KESTO_MONO_CLASSLIB_DIR /usr/lib/mono/4.5 CACHE PATH "Folder of the runtime's class libraries")
file(MAKE_DIRECTORY ${KESTO_MANAGED_DIR})

# Ahead-of-time modules: every assembly put into Data/Managed is also compiled to native code
# (mono --aot=static) into build/AOT/<name>.dll.o; the player links them all, with a generated
# table that names each module's record, and registers them before the runtime starts. Test
# executables link none and run the freshly built assemblies on the JIT.
option(KESTO_AOT "Compile the managed assemblies ahead of time and link them into the player" ON)
option(KESTO_AOT_CLASS_LIBRARIES "Also compile the runtime's class libraries ahead of time (slow: about 110 s of CPU)" ON)
find_program(KESTO_MONO mono)
if(KESTO_AOT AND NOT KESTO_MONO)
  message(WARNING "mono not found: the player runs its managed code on the JIT")
  set(KESTO_AOT OFF)
endif()
set(KESTO_AOT_DIR ${CMAKE_BINARY_DIR}/AOT)
file(MAKE_DIRECTORY ${KESTO_AOT_DIR})
set_property(GLOBAL PROPERTY KESTO_AOT_MODULE_NAMES "")
set_property(GLOBAL PROPERTY KESTO_AOT_MODULE_OBJECTS "")

# kesto_aot_module(Name DLL dll DEPENDS target...)
# The module of one assembly of Data/Managed. The code is compiled with the options the
# runtime is started with (floats in double precision, debug information for line numbers).
function(kesto_aot_module name)
  cmake_parse_arguments(A "" "DLL" "DEPENDS" ${ARGN})
  if(NOT KESTO_AOT)
    return()
  endif()
  set(obj ${KESTO_AOT_DIR}/${name}.dll.o)
  # The compiler leaves its assembly text in the temporary folder: one of its own, removed after.
  set(tmp ${KESTO_AOT_DIR}/${name}.tmp)
  # The sanitizers' own symbolizer rejects the runtime's DWARF and then drops the debug
  # information of the whole player, so sanitizer builds strip it from the modules. The
  # runtime's line numbers live in the module's own tables and stay.
  set(strip)
  if(KESTO_SANITIZE)
    set(strip COMMAND ${CMAKE_OBJCOPY} --strip-debug ${obj})
  endif()
  add_custom_command(OUTPUT ${obj}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${tmp}
    COMMAND ${CMAKE_COMMAND} -E env MONO_PATH=${KESTO_MANAGED_DIR} TMPDIR=${tmp}
      ${KESTO_MONO} -O=-float32 --debug --aot=static,outfile=${obj} ${A_DLL} > ${obj}.log
    ${strip}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${tmp}
    DEPENDS ${A_DLL} ${A_DEPENDS}
    COMMENT "mono --aot=static ${name}.dll" VERBATIM)
  set_property(GLOBAL APPEND PROPERTY KESTO_AOT_MODULE_NAMES ${name})
  set_property(GLOBAL APPEND PROPERTY KESTO_AOT_MODULE_OBJECTS ${obj})
endfunction()

# The runtime's class libraries that the managed code uses, copied beside the assemblies
# (sockets and web requests read the machine configuration: System.Configuration and System.Xml;
# System and System.Configuration refer to System.Numerics and System.Security, without which
# their ahead-of-time modules cannot be used).
set(classlibs)
foreach(lib mscorlib System System.Core Mono.Security System.Configuration System.Xml System.Numerics System.Security)
  set(dst ${KESTO_MANAGED_DIR}/${lib}.dll)
  add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KESTO_MONO_CLASSLIB_DIR}/${lib}.dll ${dst}
    DEPENDS ${KESTO_MONO_CLASSLIB_DIR}/${lib}.dll VERBATIM)
  list(APPEND classlibs ${dst})
endforeach()
# The runtime's machine configuration (web request kinds, connection limits), where the runtime
# looks for it under the configuration folder the player names: the managed folder.
find_file(KESTO_MONO_MACHINE_CONFIG machine.config PATHS /etc/mono/4.5 NO_DEFAULT_PATH)
if(KESTO_MONO_MACHINE_CONFIG)
  set(dst ${KESTO_MANAGED_DIR}/mono/4.5/machine.config)
  add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KESTO_MONO_MACHINE_CONFIG} ${dst}
    DEPENDS ${KESTO_MONO_MACHINE_CONFIG} VERBATIM)
  list(APPEND classlibs ${dst})
endif()
add_custom_target(KestoClassLibraries ALL DEPENDS ${classlibs})
if(KESTO_AOT_CLASS_LIBRARIES)
  foreach(lib mscorlib System System.Core Mono.Security System.Configuration System.Xml System.Numerics System.Security)
    kesto_aot_module(${lib} DLL ${KESTO_MANAGED_DIR}/${lib}.dll DEPENDS ${classlibs})
  endforeach()
endif()

# kesto_managed_assembly(Name DIRS dir... [TESTS dir...] [REFS OtherAssembly...]
#                        [OUTPUT_DIR dir] [REF_FILES path.dll...])
# Compiles the .cs files of the DIRS folders, each with its sub-folders, less the FooTests.cs
# files, and the FooTests.cs files of the TESTS folders (a test assembly's), into
# Data/Managed/Name.dll, or OUTPUT_DIR/Name.dll, with .mdb symbols. An assembly's sources are whole
# folders: a folder inside one another assembly lists stops the configure. One folder may go into
# several assemblies (the managed tests' shared checks, the kit content the data tool's assembly
# and the UI sample's scripts both compile). REF_FILES are assemblies referenced by path (those
# kept out of Data/Managed).
# Target name: Managed_<Name with dots and dashes as underscores>.
set_property(GLOBAL PROPERTY KESTO_MANAGED_FOLDERS "")
function(kesto_managed_assembly name)
  cmake_parse_arguments(A "" "OUTPUT_DIR" "DIRS;TESTS;REFS;REF_FILES" ${ARGN})
  get_property(claimed GLOBAL PROPERTY KESTO_MANAGED_FOLDERS)
  foreach(d ${A_DIRS} ${A_TESTS})
    foreach(entry ${claimed})
      string(REPLACE "|" ";" entry "${entry}")
      list(GET entry 0 folder)
      list(GET entry 1 owner)
      kesto_folder_holds(inside ${folder} ${d})
      kesto_folder_holds(holds ${d} ${folder})
      if(inside OR holds)
        message(FATAL_ERROR "${d}/ of ${name} and ${folder}/ of ${owner} lie one inside the other: an assembly's sources are whole folders")
      endif()
    endforeach()
    set_property(GLOBAL APPEND PROPERTY KESTO_MANAGED_FOLDERS "${d}|${name}")
  endforeach()
  set(srcs)
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cs)
    list(FILTER s EXCLUDE REGEX "Tests\\.cs$")
    list(APPEND srcs ${s})
  endforeach()
  foreach(d ${A_TESTS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*Tests.cs)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  list(SORT srcs)
  if(NOT A_OUTPUT_DIR)
    set(A_OUTPUT_DIR ${KESTO_MANAGED_DIR})
  endif()
  file(MAKE_DIRECTORY ${A_OUTPUT_DIR})
  set(out ${A_OUTPUT_DIR}/${name}.dll)
  set(refargs)
  set(refdeps)
  foreach(r ${A_REFS})
    list(APPEND refargs -r:${KESTO_MANAGED_DIR}/${r}.dll)
    list(APPEND refdeps ${KESTO_MANAGED_DIR}/${r}.dll)
  endforeach()
  foreach(r ${A_REF_FILES})
    list(APPEND refargs -r:${r})
    list(APPEND refdeps ${r})
  endforeach()
  add_custom_command(OUTPUT ${out} ${out}.mdb
    COMMAND ${KESTO_MCS} -target:library -debug -nologo -warn:4 -out:${out} -lib:${KESTO_MANAGED_DIR} ${refargs} ${srcs}
    DEPENDS ${srcs} ${refdeps} ${classlibs}
    COMMENT "mcs ${name}.dll" VERBATIM)
  string(REGEX REPLACE "[.-]" "_" tname ${name})
  add_custom_target(Managed_${tname} ALL DEPENDS ${out})
  if(A_OUTPUT_DIR STREQUAL KESTO_MANAGED_DIR)
    kesto_aot_module(${name} DLL ${out} DEPENDS ${refdeps} ${classlibs})
  endif()
endfunction()

# kesto_link_aot_modules(target)
# Links every module made so far, and those of assemblies declared later in the same folder,
# into the target, with the generated table of their records (Runtime/Mono/MonoAOTModules.h).
function(kesto_link_aot_modules target)
  # A deferred call's arguments are read when it runs: the name goes in as text.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL kesto_link_aot_modules_now [[${target}]])")
endfunction()

function(kesto_link_aot_modules_now target)
  get_property(names GLOBAL PROPERTY KESTO_AOT_MODULE_NAMES)
  get_property(objects GLOBAL PROPERTY KESTO_AOT_MODULE_OBJECTS)
  set(declarations "")
  set(records "")
  foreach(name ${names})
    # The compiler names a module's record after the assembly, dots and dashes as underscores.
    string(REGEX REPLACE "[.-]" "_" symbol ${name})
    string(APPEND declarations "extern void* mono_aot_module_${symbol}_info;\n")
    string(APPEND records "    { \"${name}\", &mono_aot_module_${symbol}_info },\n")
  endforeach()
  set(table ${KESTO_AOT_DIR}/AOTModuleTable.cpp)
  file(CONFIGURE OUTPUT ${table} CONTENT [=[// Generated by the build: the ahead-of-time modules linked into this program.
#include "Runtime/Mono/MonoAOTModules.h"

extern "C" {
@declarations@}

namespace
{
const LinkedAOTModule kModules[] = {
@records@    { nullptr, nullptr },
};
const bool kInstalled = (SetLinkedAOTModules(kModules, sizeof(kModules) / sizeof(kModules[0]) - 1), true);
}
]=] @ONLY)
  set_source_files_properties(${objects} PROPERTIES EXTERNAL_OBJECT TRUE GENERATED TRUE)
  target_sources(${target} PRIVATE ${table} ${objects})
endfunction()
