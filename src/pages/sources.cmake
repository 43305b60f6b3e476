# C++ page states of the QML module, relative to src/.
set(FEROVINE_PAGE_SOURCES
  pages/qmlsetup.h pages/qmlsetup.cpp
  pages/fonts.h pages/fonts.cpp
  pages/materialcolor.h pages/materialcolor.cpp
  pages/thememanager.h pages/thememanager.cpp
  pages/lotoapp.h pages/lotoapp.cpp
  pages/errordialogs.h pages/errordialogs.cpp
  pages/toolkittexts.h pages/toolkittexts.cpp
  pages/settings.h pages/settings.cpp
  pages/homepage.h pages/homepage.cpp
  pages/cardlistmodel.h pages/cardlistmodel.cpp pages/cardgenerator.h pages/cardgenerator.cpp
  pages/shownlistmodel.h pages/gamelistmodel.h pages/gamelistmodel.cpp
  pages/editor.h pages/editor.cpp pages/editordraws.cpp
  pages/prizelistmodel.h pages/prizelistmodel.cpp pages/prizeeditor.h pages/prizeeditor.cpp
)
