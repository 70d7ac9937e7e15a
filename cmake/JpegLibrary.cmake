# The JPEG encoder of the frame files: Debian's libjpeg-turbo, built once into this build folder by
# scripts/build-jpeg-library.sh at configure time (its source is never part of the repository).
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(_jpeg_arch x86_64)
else()
  set(_jpeg_arch i686)
endif()
set(JPEG_LIBRARY_DIR ${CMAKE_BINARY_DIR}/jpeg-library)
execute_process(
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/build-jpeg-library.sh ${_jpeg_arch} ${JPEG_LIBRARY_DIR}
  RESULT_VARIABLE _jpeg_result)
if(NOT _jpeg_result EQUAL 0)
  message(FATAL_ERROR "Building libjpeg-turbo for ${_jpeg_arch} failed (scripts/setup.sh installs nasm and the deb-src entry)")
endif()
add_library(jpeg_turbo STATIC IMPORTED GLOBAL)
set_target_properties(jpeg_turbo PROPERTIES
  IMPORTED_LOCATION ${JPEG_LIBRARY_DIR}/lib/libjpeg.a
  INTERFACE_INCLUDE_DIRECTORIES ${JPEG_LIBRARY_DIR}/include)
