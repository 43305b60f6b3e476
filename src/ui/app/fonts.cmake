# Fonts bundled as resources of ferovine_ui (loaded by app/fonts.cpp), copied
# from the system packages fonts-roboto and fonts-material-design-icons-iconfont.
# Roboto Regular and Bold come with ferovine_core, whose printing uses them
# (src/core/cards/printresources.cmake), under the same prefix.
set(FEROVINE_FONT_SOURCES
  /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Medium.ttf
  /usr/share/fonts/truetype/material-design-icons-iconfont/MaterialIcons-Regular.ttf
)
set(FEROVINE_FONT_FILES)
foreach(font IN LISTS FEROVINE_FONT_SOURCES)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Missing font ${font}: run scripts/setup")
  endif()
  get_filename_component(font_name ${font} NAME)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/fonts/${font_name})
  configure_file(${font} ${copy} COPYONLY)
  set_source_files_properties(${copy} PROPERTIES QT_RESOURCE_ALIAS ${font_name})
  list(APPEND FEROVINE_FONT_FILES ${copy})
endforeach()
qt_add_resources(ferovine_ui "ferovine_fonts" PREFIX "/Ferovine/fonts" FILES ${FEROVINE_FONT_FILES})
