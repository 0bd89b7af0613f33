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

# kesto_managed_assembly(Name DIRS dir... [REFS OtherAssembly...])
# Compiles every .cs file under the folders into Data/Managed/Name.dll (with .mdb symbols).
# Target name: Managed_<Name with dots and dashes as underscores>.
function(kesto_managed_assembly name)
  cmake_parse_arguments(A "" "" "DIRS;REFS" ${ARGN})
  set(srcs)
  foreach(d ${A_DIRS})
    file(GLOB_RECURSE s CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/*.cs)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    return()
  endif()
  list(SORT srcs)
  set(out ${KESTO_MANAGED_DIR}/${name}.dll)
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
