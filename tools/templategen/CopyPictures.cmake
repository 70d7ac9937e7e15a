# Copies the generated template pictures (JPEG, PNG) of another build tree into this one,
# for builds that cannot run the generator themselves.
if(NOT EXISTS "${FROM}" OR "${FROM}" STREQUAL "${TO}")
  message(STATUS "No generated template pictures in ${FROM}: the titles of this build have no pictures "
                 "(build the x86_64 target first)")
  return()
endif()
file(GLOB_RECURSE _pictures RELATIVE "${FROM}" "${FROM}/*.jpg" "${FROM}/*.png")
foreach(_picture ${_pictures})
  get_filename_component(_dir "${TO}/${_picture}" DIRECTORY)
  file(MAKE_DIRECTORY "${_dir}")
  file(COPY_FILE "${FROM}/${_picture}" "${TO}/${_picture}" ONLY_IF_DIFFERENT)
endforeach()
