# Unity builds: a target's sources are compiled eight at a time as one file. Loading the
# precompiled headers is most of what a small file costs, and a unity file loads them once.
# Names in a file's anonymous namespace must therefore differ from those of its target's other files.
include(${CMAKE_CURRENT_LIST_DIR}/Targets.cmake)

option(VOSTREL_UNITY_BUILD "Compile each library's and program's sources a few at a time as one file" ON)

function(vostrel_unity_build)
  if(NOT VOSTREL_UNITY_BUILD)
    return()
  endif()
  vostrel_own_targets(_targets)
  foreach(_target ${_targets})
    set_target_properties(${_target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
    # A source in a unity file is not the main file, so GCC warns about every type of its anonymous
    # namespace that a named type uses, as if a header did it.
    target_compile_options(${_target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>)
  endforeach()
endfunction()
