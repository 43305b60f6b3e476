# Paths relative to src/core/.
set(FEROVINE_CARDS_SOURCES
  cards/cardtexts.h
  cards/cardbook.h cards/cardbook.cpp cards/doorsales.cpp
  cards/cardprintjob.h cards/cardprintjob.cpp
)
# The web site printed on the cards (FEROVINE_WEBSITE, top-level CMakeLists.txt).
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/cardprintjob.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS "FEROVINE_WEBSITE=\"${FEROVINE_WEBSITE}\"")
