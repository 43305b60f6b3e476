# QML files of the module "Ferovine", relative to src/.
set(FEROVINE_QML_FILES
  qml/Main.qml
  qml/Theme.qml
  qml/pages/PlaceholderPage.qml
)
set_source_files_properties(qml/Theme.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
set(FEROVINE_QML_RESOURCES)
