# Copies the program folder FROM to TO. Top-level programs and libraries are copied only when they
# are in SHIPPED (or are the MediaInfo library, which the host bridges put there); test folders and
# the files in UNSHIPPED (paths in FROM) stay.
cmake_policy(SET CMP0057 NEW)
file(REMOVE_RECURSE ${TO})
file(GLOB_RECURSE _files RELATIVE ${FROM} ${FROM}/*)
foreach(_f ${_files})
  if(_f MATCHES "^testdata/" OR _f MATCHES "^testtools/" OR _f IN_LIST UNSHIPPED)
    continue()
  endif()
  if(_f MATCHES "^[^/]+\\.(exe|dll|EXE|DLL)$" AND NOT _f IN_LIST SHIPPED AND NOT _f STREQUAL "MediaInfo.dll")
    continue()
  endif()
  get_filename_component(_dir ${TO}/${_f} DIRECTORY)
  file(MAKE_DIRECTORY ${_dir})
  file(COPY ${FROM}/${_f} DESTINATION ${_dir})
endforeach()
# Empty folders the program expects.
foreach(_d config Profile template Skins/Default encoder player)
  file(MAKE_DIRECTORY ${TO}/${_d})
endforeach()
# What the build cannot ship, for the user to add (the product folder only).
if(NOTE)
  file(COPY ${NOTE} DESTINATION ${TO})
endif()
