# `stage`: the program folder as it ships, copied out of the build's program folder without the tests.
add_custom_target(stage
  COMMAND ${CMAKE_COMMAND} -DFROM=${PROGRAM_DIR} -DTO=${CMAKE_BINARY_DIR}/stage -P ${CMAKE_SOURCE_DIR}/cmake/stage-copy.cmake
  COMMENT "Staging the program folder in ${CMAKE_BINARY_DIR}/stage"
  VERBATIM)
add_dependencies(stage assets)
get_property(_products GLOBAL PROPERTY VOSTREL_PRODUCT_TARGETS)
if(_products)
  add_dependencies(stage ${_products})
endif()
