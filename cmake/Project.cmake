# Project-wide build switches and helper functions.

# Tests build with both targets; they run only where the 64-bit Wine loader exists. The 32-bit
# programs run in a chroot with 32-bit Wine under an emulator (scripts/test32.sh makes it and
# names it here); there the build steps that draw pictures under Wine copy the 64-bit tree's
# pictures instead, and the tests get three times their time.
find_program(WINE64_LOADER NAMES wine64 PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(WINEGCC NAMES winegcc PATHS /usr/lib/wine /usr/bin NO_DEFAULT_PATH)
set(VOSTREL_WINE32_ROOT "" CACHE PATH "Chroot with 32-bit Wine that runs the i686 test programs")
set(VOSTREL_TIMEOUT_FACTOR 1)
set(CHROOT_RUN_SCRIPT "")
if(VOSTREL_64BIT AND WINE64_LOADER)
  set(CAN_RUN_UNDER_WINE ON)
  set(CAN_DRAW_UNDER_WINE ON)
elseif(NOT VOSTREL_64BIT AND VOSTREL_WINE32_ROOT AND WINE64_LOADER)
  set(CAN_RUN_UNDER_WINE ON)
  set(CAN_DRAW_UNDER_WINE OFF)
  set(VOSTREL_TIMEOUT_FACTOR 3)
  set(CHROOT_RUN_SCRIPT ${CMAKE_BINARY_DIR}/chroot-run.sh)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/chroot-run.sh.in ${CHROOT_RUN_SCRIPT}
                 @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
else()
  set(CAN_RUN_UNDER_WINE OFF)
  set(CAN_DRAW_UNDER_WINE OFF)
endif()
option(BUILD_TESTING_UNDER_WINE "Build the GoogleTest programs" ON)

# Builds every sub-folder of the calling folder that has a CMakeLists.txt, so that a new module,
# tool or test folder needs no edit of its parent.
macro(vostrel_add_subfolders)
  file(GLOB _vostrel_subfolders LIST_DIRECTORIES true CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*)
  foreach(_vostrel_subfolder ${_vostrel_subfolders})
    if(IS_DIRECTORY ${_vostrel_subfolder} AND EXISTS ${_vostrel_subfolder}/CMakeLists.txt)
      add_subdirectory(${_vostrel_subfolder})
    endif()
  endforeach()
endmacro()

# Source files of a folder, so that adding a file needs no build-file edit.
function(vostrel_sources out dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.c)
  set(${out} ${_src} PARENT_SCOPE)
endfunction()

# A GoogleTest program run through the Wine emulator. GUI tests share the display lock.
# PACED_TESTS: tests that hold the program to a pace (a timer's period, frames a second), which an
# emulated 32-bit process cannot keep; they are left out of the emulated runs only.
# Test code is built with light optimisation: it compiles in two thirds of the time, which is a
# good part of a fresh build on a small machine; the program's own libraries keep theirs.
set(VOSTREL_TEST_CODE_OPTIONS $<$<AND:$<COMPILE_LANGUAGE:CXX>,$<NOT:$<CONFIG:Debug>>>:-O1>)

function(vostrel_add_test name)
  cmake_parse_arguments(T "GUI" "TIMEOUT;SHARDS" "SOURCES;LIBS;PACED_TESTS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE test_support ${T_LIBS})
  target_compile_options(${name} PRIVATE ${VOSTREL_TEST_CODE_OPTIONS})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${PROGRAM_DIR})
  if(NOT CAN_RUN_UNDER_WINE)
    return()
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  math(EXPR T_TIMEOUT "${T_TIMEOUT} * ${VOSTREL_TIMEOUT_FACTOR}")
  # SHARDS n: the program's tests are split over n ctest entries that can run at once.
  set(_entries ${name})
  if(T_SHARDS)
    set(_entries "")
    math(EXPR _last "${T_SHARDS} - 1")
    foreach(_shard RANGE ${_last})
      list(APPEND _entries ${name}.${_shard})
    endforeach()
  endif()
  set(_filter)
  if(T_PACED_TESTS AND VOSTREL_TIMEOUT_FACTOR GREATER 1)
    list(JOIN T_PACED_TESTS ":" _paced)
    set(_filter --gtest_filter=-${_paced})
  endif()
  set(_shard 0)
  foreach(_entry ${_entries})
    add_test(NAME ${_entry} COMMAND ${name} --gtest_color=no ${_filter} WORKING_DIRECTORY ${PROGRAM_DIR})
    set_tests_properties(${_entry} PROPERTIES TIMEOUT ${T_TIMEOUT} FIXTURES_REQUIRED wine_bench)
    if(T_SHARDS)
      set_tests_properties(${_entry} PROPERTIES ENVIRONMENT "GTEST_TOTAL_SHARDS=${T_SHARDS};GTEST_SHARD_INDEX=${_shard}")
      math(EXPR _shard "${_shard} + 1")
    endif()
    if(T_GUI)
      set_tests_properties(${_entry} PROPERTIES RESOURCE_LOCK display)
    endif()
  endforeach()
endfunction()

# The emulator script and the shared test bench (display and wineserver).
if(CAN_RUN_UNDER_WINE)
  set(HOST_BRIDGE_DIR ${CMAKE_BINARY_DIR}/host)
  # A 32-bit process loads 32-bit winelib modules (the MediaInfo bridge), which come first.
  if(VOSTREL_64BIT)
    set(HOST_BRIDGE_PATH ${HOST_BRIDGE_DIR})
  else()
    set(HOST_BRIDGE32_DIR ${CMAKE_BINARY_DIR}/host32)
    set(HOST_BRIDGE_PATH ${HOST_BRIDGE32_DIR}:${HOST_BRIDGE_DIR})
  endif()
  set(WINE_SETTINGS_REG ${CMAKE_SOURCE_DIR}/cmake/wine-settings.reg)
  set(WINE_RUN_SCRIPT ${CMAKE_BINARY_DIR}/wine-run.sh)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/wine-run.sh.in ${WINE_RUN_SCRIPT}
                 @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  configure_file(${CMAKE_SOURCE_DIR}/cmake/bench.sh.in ${CMAKE_BINARY_DIR}/bench.sh
                 @ONLY FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${WINE_RUN_SCRIPT})
endif()

# Marks a target as part of the shipped program folder, so that `stage` builds it first.
function(vostrel_product target)
  set_property(GLOBAL APPEND PROPERTY VOSTREL_PRODUCT_TARGETS ${target})
endfunction()
