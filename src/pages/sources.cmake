# C++ page states of the QML module, relative to src/.
set(FEROVINE_PAGE_SOURCES
  pages/qmlsetup.h pages/qmlsetup.cpp
  pages/noticesource.h
  pages/fonts.h pages/fonts.cpp
  pages/materialcolor.h pages/materialcolor.cpp
  pages/thememanager.h pages/thememanager.cpp
  pages/lotoapp.h pages/lotoapp.cpp
  pages/toolkittexts.h pages/toolkittexts.cpp
  pages/settings.h pages/settings.cpp
  pages/errordialogs.h pages/errordialogs.cpp
  pages/homepage.h pages/homepage.cpp
  pages/cardlistmodel.h pages/cardlistmodel.cpp pages/cardgenerator.h pages/cardgenerator.cpp
  pages/loto.h pages/loto.cpp pages/lotodraw.cpp pages/lotogames.cpp
  pages/lotoboard.h pages/lotoboard.cpp
  pages/lotosound.h pages/lotosound.cpp pages/lotovoice.h pages/lotovoice.cpp
  pages/shownlistmodel.h pages/gamelistmodel.h pages/gamelistmodel.cpp
  pages/editor.h pages/editor.cpp pages/editordraws.cpp
  pages/prizelistmodel.h pages/prizelistmodel.cpp pages/prizeeditor.h pages/prizeeditor.cpp
)
