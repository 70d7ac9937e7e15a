# Precompiled headers: the system headers (and GoogleTest for the tests) are parsed once and
# reused by every target, which is most of the compile time of a file here.
include(${CMAKE_CURRENT_LIST_DIR}/Targets.cmake)

option(VOSTREL_PRECOMPILED_HEADERS "Reuse precompiled system and test headers" ON)

function(vostrel_precompile_headers)
  if(NOT VOSTREL_PRECOMPILED_HEADERS)
    return()
  endif()
  add_library(vostrel_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch/Empty.cpp)
  target_include_directories(vostrel_pch PRIVATE ${CMAKE_SOURCE_DIR})
  target_precompile_headers(vostrel_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/SystemHeaders.h)
  if(TARGET test_support)
    add_library(vostrel_test_pch STATIC ${CMAKE_SOURCE_DIR}/cmake/pch/Empty.cpp)
    target_include_directories(vostrel_test_pch PRIVATE ${CMAKE_SOURCE_DIR})
    target_link_libraries(vostrel_test_pch PRIVATE gtest)
    target_precompile_headers(vostrel_test_pch PRIVATE ${CMAKE_SOURCE_DIR}/cmake/pch/TestHeaders.h)
    # Built as the test code that reuses it is, or the compiler would not take it.
    target_compile_options(vostrel_test_pch PRIVATE ${VOSTREL_TEST_CODE_OPTIONS})
  endif()
  vostrel_own_targets(_targets)
  foreach(_target ${_targets})
    # GCC 12 loses the system-header mark of inlined library code read from a precompiled header
    # and reports its false positives on short std::wstring copies (mingw's inline wmemcpy) in
    # every file.
    target_compile_options(${_target} PRIVATE $<$<COMPILE_LANGUAGE:CXX>:-Wno-array-bounds -Wno-stringop-overread -Wno-stringop-overflow -Wno-restrict>)
    get_target_property(_links ${_target} LINK_LIBRARIES)
    if(TARGET vostrel_test_pch AND "test_support" IN_LIST _links)
      target_compile_options(${_target} PRIVATE ${VOSTREL_TEST_CODE_OPTIONS})
      target_precompile_headers(${_target} REUSE_FROM vostrel_test_pch)
    else()
      target_precompile_headers(${_target} REUSE_FROM vostrel_pch)
    endif()
  endforeach()
endfunction()
