# C++ page states of the QML module, relative to src/.
set(FEROVINE_PAGE_SOURCES
  pages/qmlsetup.h pages/qmlsetup.cpp
)
