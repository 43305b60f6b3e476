# QML files of the module "Ferovine", relative to src/.
set(FEROVINE_QML_FILES
  qml/Main.qml
  qml/Theme.qml
  qml/pages/PlaceholderPage.qml
  qml/pages/NotReadyPage.qml
  qml/pages/SettingsPage.qml
  qml/components/Icon.qml
  qml/components/TitleBar.qml
  qml/components/FloatingMenuButton.qml
  qml/components/TransientNotice.qml
  qml/components/ConfirmationDialog.qml
  qml/components/WarningDialog.qml
  qml/components/SelectAllBar.qml
  qml/components/SearchField.qml
  qml/components/ChangesBanner.qml
  qml/components/ErrorDialog.qml
  qml/components/StatCard.qml
  qml/components/DashboardBanner.qml
  qml/components/WelcomeDialog.qml
  qml/components/DonationDialog.qml
  qml/components/AboutDialog.qml
  qml/components/TutorialsDialog.qml
  qml/pages/HomePage.qml
)
set_source_files_properties(qml/Theme.qml PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
set(FEROVINE_QML_RESOURCES)
