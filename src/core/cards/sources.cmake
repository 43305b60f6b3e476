# Paths relative to src/core/.
set(FEROVINE_CARDS_SOURCES
  cards/cardtexts.h
  cards/cardbook.h cards/cardbook.cpp
  cards/cardprintjob.h cards/cardprintjob.cpp
)
# The web site printed on the cards: the same cache entry as the dashboard's
# links (src/pages/homepage.cmake), which keeps an entry already set.
set(FEROVINE_WEBSITE "https://www.ferovine.fr" CACHE STRING
  "Web site with the legal pages and the video tutorials (scheme and host)")
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/cardprintjob.cpp APPEND PROPERTY
  COMPILE_DEFINITIONS "FEROVINE_WEBSITE=\"${FEROVINE_WEBSITE}\"")
