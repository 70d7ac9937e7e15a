# The project file: reading and writing storyboards, and the open and save steps on the storyboard.
add_library(uimain_project STATIC
  ${CMAKE_CURRENT_LIST_DIR}/ProjectFileWrite.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectFileRead.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectFileSalvage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ProjectCommands.cpp)
target_include_directories(uimain_project PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(uimain_project PUBLIC engine common)
