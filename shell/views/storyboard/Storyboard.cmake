# The storyboard views of the main window (slide strip, music strip, title card, template grid
# and group list) and the models under them.
file(GLOB STORYBOARD_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
# The template pages are skinned dialogs of the user-interface module, and the factory makes
# them: both are compiled into the module's library.
set(STORYBOARD_MODULE_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/TemplateWnd.cpp
  ${CMAKE_CURRENT_LIST_DIR}/StoryboardViewFactory.cpp)
list(REMOVE_ITEM STORYBOARD_SOURCES ${STORYBOARD_MODULE_SOURCES})
add_library(storyboard_views STATIC ${STORYBOARD_SOURCES})
target_include_directories(storyboard_views PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(storyboard_views PUBLIC views_shared shell_storyboard shell_dialogs engine media skin classlib common gdiplus comctl32 shell32)
if(TARGET uimain)
  target_sources(uimain PRIVATE ${STORYBOARD_MODULE_SOURCES})
  target_link_libraries(uimain PUBLIC storyboard_views)
endif()
