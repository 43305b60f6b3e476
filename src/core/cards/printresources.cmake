# What a printed card or report carries besides its data: the application's
# icon (in the logo's place when none is set) and the TrueType fonts for the
# texts that the standard PDF fonts cannot show. Resources of ferovine_core,
# so that ferovine-cli prints as the window does: qrc:/Ferovine/assets/icon/icon.png
# and qrc:/Ferovine/fonts/Roboto-{Regular,Bold}.ttf (the window loads these too).

# Copies the system's font files given after `out` into the build folder of
# the calling CMakeLists.txt, each aliased fonts/<file name> for a resource
# under the prefix /Ferovine, and appends the copies to the list `out`.
function(ferovine_copy_fonts out)
  set(files ${${out}})
  foreach(font IN LISTS ARGN)
    if(NOT EXISTS ${font})
      message(FATAL_ERROR "Missing font ${font}: run scripts/setup")
    endif()
    get_filename_component(font_name ${font} NAME)
    set(copy ${CMAKE_CURRENT_BINARY_DIR}/fonts/${font_name})
    configure_file(${font} ${copy} COPYONLY)
    set_source_files_properties(${copy} PROPERTIES QT_RESOURCE_ALIAS fonts/${font_name})
    list(APPEND files ${copy})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

set(_ferovine_print_files ${PROJECT_SOURCE_DIR}/assets/icon/icon.png)
set_source_files_properties(${PROJECT_SOURCE_DIR}/assets/icon/icon.png PROPERTIES QT_RESOURCE_ALIAS assets/icon/icon.png)
ferovine_copy_fonts(_ferovine_print_files
  /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Regular.ttf
  /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF/Roboto-Bold.ttf)
qt_add_resources(ferovine_core ferovine_print PREFIX /Ferovine FILES ${_ferovine_print_files})
