# Managed assemblies: C# sources compiled with mcs into the build's data folder layout.
find_program(KESTO_MCS mcs REQUIRED)
set(KESTO_MANAGED_DIR ${CMAKE_BINARY_DIR}/Data/Managed)
set(KESTO_MONO_CLASSLIB_DIR /usr/lib/mono/4.5 CACHE PATH "Folder of the runtime's class libraries")
file(MAKE_DIRECTORY ${KESTO_MANAGED_DIR})

# The runtime's class libraries that the managed code uses, copied beside the assemblies.
set(classlibs)
foreach(lib mscorlib System System.Core Mono.Security)
  set(dst ${KESTO_MANAGED_DIR}/${lib}.dll)
  add_custom_command(OUTPUT ${dst}
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${KESTO_MONO_CLASSLIB_DIR}/${lib}.dll ${dst}
    DEPENDS ${KESTO_MONO_CLASSLIB_DIR}/${lib}.dll VERBATIM)
  list(APPEND classlibs ${dst})
endforeach()
add_custom_target(KestoClassLibraries ALL DEPENDS ${classlibs})

# kesto_managed_assembly(Name DIRS dir... [INCLUDE regex] [EXCLUDE regex] [REFS OtherAssembly...]
#                        [OUTPUT_DIR dir])
# Compiles the .cs files under the folders (filtered by the regexes) into
# Data/Managed/Name.dll, or OUTPUT_DIR/Name.dll, with .mdb symbols.
# Target name: Managed_<Name with dots and dashes as underscores>.
function(kesto_managed_assembly name)
  cmake_parse_arguments(A "" "INCLUDE;EXCLUDE;OUTPUT_DIR" "DIRS;REFS" ${ARGN})
  set(srcs)
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cs)
    list(APPEND srcs ${s})
  endforeach()
  if(A_INCLUDE)
    list(FILTER srcs INCLUDE REGEX "${A_INCLUDE}")
  endif()
  if(A_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${A_EXCLUDE}")
  endif()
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
  add_custom_command(OUTPUT ${out} ${out}.mdb
    COMMAND ${KESTO_MCS} -target:library -debug -nologo -warn:4 -out:${out} -lib:${KESTO_MANAGED_DIR} ${refargs} ${srcs}
    DEPENDS ${srcs} ${refdeps} ${classlibs}
    COMMENT "mcs ${name}.dll" VERBATIM)
  string(REGEX REPLACE "[.-]" "_" tname ${name})
  add_custom_target(Managed_${tname} ALL DEPENDS ${out})
endfunction()
