# Our own pictures and sounds, compiled into the QML module as
# qrc:/Ferovine/assets/<path>. Included from src/ui/CMakeLists.txt after the
# ferovine_ui target exists. make_assets.sh regenerates the files. The icon,
# which printing needs too, is a resource of ferovine_core at the same path
# (src/core/cards/printresources.cmake).
set(FEROVINE_ASSET_FILES
  images/background.jpg
  images/logo_paypal.png
  images/flags/fr.png
  sounds/notification_simple.wav
)
set(_ferovine_asset_paths)
foreach(_asset IN LISTS FEROVINE_ASSET_FILES)
  set(_path ${CMAKE_CURRENT_LIST_DIR}/${_asset})
  set_source_files_properties(${_path} PROPERTIES QT_RESOURCE_ALIAS assets/${_asset})
  list(APPEND _ferovine_asset_paths ${_path})
endforeach()
qt_add_resources(ferovine_ui ferovine_assets PREFIX /Ferovine FILES ${_ferovine_asset_paths})
