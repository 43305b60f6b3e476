# Paths relative to src/core/.
set(FEROVINE_DRAW_SOURCES
  draw/drawlog.h draw/winnerindex.h draw/winnerindex.cpp
  draw/drawsession.h draw/drawsession.cpp
)
