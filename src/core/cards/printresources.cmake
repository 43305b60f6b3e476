# What a printed card or report carries besides its data: the application's
# icon (in the logo's place when none is set) and the TrueType fonts for the
# texts that the standard PDF fonts cannot show. Resources of ferovine_core,
# so that ferovine-cli prints as the window does: qrc:/Ferovine/assets/icon/icon.png
# and qrc:/Ferovine/fonts/Roboto-{Regular,Bold}.ttf (the window loads these too).
set(FEROVINE_PRINT_FONTS
  /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf
  /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf
)
set(_ferovine_print_files ${PROJECT_SOURCE_DIR}/assets/icon/icon.png)
set_source_files_properties(${PROJECT_SOURCE_DIR}/assets/icon/icon.png PROPERTIES QT_RESOURCE_ALIAS assets/icon/icon.png)
foreach(font IN LISTS FEROVINE_PRINT_FONTS)
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "Missing font ${font}: run scripts/setup")
  endif()
  get_filename_component(font_name ${font} NAME)
  set(copy ${CMAKE_CURRENT_BINARY_DIR}/fonts/${font_name})
  configure_file(${font} ${copy} COPYONLY)
  set_source_files_properties(${copy} PROPERTIES QT_RESOURCE_ALIAS fonts/${font_name})
  list(APPEND _ferovine_print_files ${copy})
endforeach()
qt_add_resources(ferovine_core ferovine_print PREFIX /Ferovine FILES ${_ferovine_print_files})
