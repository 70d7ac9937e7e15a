# `stage`: the program folder as it ships, copied out of the build's program folder. Programs and
# libraries at its top are copied only when they are shipped targets: tests, tools and benchmarks
# are built into the same folder and stay behind.
get_property(_products GLOBAL PROPERTY VOSTREL_PRODUCT_TARGETS)
set(_shipped_files "")
foreach(_target ${_products})
  get_target_property(_type ${_target} TYPE)
  if(_type STREQUAL "EXECUTABLE" OR _type STREQUAL "SHARED_LIBRARY" OR _type STREQUAL "MODULE_LIBRARY")
    list(APPEND _shipped_files "$<TARGET_FILE_NAME:${_target}>")
  endif()
endforeach()
# The 32-bit product folder says what the user must add to it (the 64-bit one has the bridges there).
if(VOSTREL_64BIT)
  set(_stage_note "")
else()
  set(_stage_note ${CMAKE_SOURCE_DIR}/assets/stage/What-to-add.txt)
endif()
get_property(_unshipped_files GLOBAL PROPERTY VOSTREL_UNSHIPPED_FILES)
add_custom_target(stage
  COMMAND ${CMAKE_COMMAND} -DFROM=${PROGRAM_DIR} -DTO=${CMAKE_BINARY_DIR}/stage "-DSHIPPED=${_shipped_files}"
          "-DUNSHIPPED=${_unshipped_files}" "-DNOTE=${_stage_note}"
          -P ${CMAKE_SOURCE_DIR}/cmake/stage-copy.cmake
  COMMENT "Staging the program folder in ${CMAKE_BINARY_DIR}/stage"
  VERBATIM)
add_dependencies(stage assets)
if(_products)
  add_dependencies(stage ${_products})
endif()
