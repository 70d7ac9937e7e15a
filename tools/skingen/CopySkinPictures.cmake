# Copies the drawn pictures, masks and icons of the default skin from another build tree into this
# one, for builds that cannot run the generator themselves.
if(NOT EXISTS "${FROM}" OR "${FROM}" STREQUAL "${TO}")
  message(STATUS "No drawn skin pictures in ${FROM}: this build's skin has no pictures "
                 "(build the x86_64 target first)")
  return()
endif()
file(GLOB_RECURSE _pictures RELATIVE "${FROM}" "${FROM}/*.png" "${FROM}/*.PNG" "${FROM}/*.bmp" "${FROM}/*.ico")
foreach(_picture ${_pictures})
  get_filename_component(_dir "${TO}/${_picture}" DIRECTORY)
  file(MAKE_DIRECTORY "${_dir}")
  file(COPY_FILE "${FROM}/${_picture}" "${TO}/${_picture}" ONLY_IF_DIFFERENT)
endforeach()
