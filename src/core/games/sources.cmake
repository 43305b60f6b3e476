# Paths relative to src/core/.
set(FEROVINE_GAMES_SOURCES
  games/gamebook.h games/gamebook.cpp
)
