# The storyboard views of the main window (slide strip, music strip, title card, template
# windows) and the models under them.
file(GLOB STORYBOARD_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(storyboard_views STATIC ${STORYBOARD_SOURCES})
target_include_directories(storyboard_views PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(storyboard_views PUBLIC uimain_project engine media skin classlib common gdiplus comctl32 shell32)
# The module's view factory makes them.
if(TARGET uimain)
  target_link_libraries(uimain PUBLIC storyboard_views)
endif()
