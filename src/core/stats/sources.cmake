# Paths relative to src/core/.
set(FEROVINE_STATS_SOURCES
  stats/statistics.h stats/statistics.cpp
)
