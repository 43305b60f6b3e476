# Paths relative to src/core/.
set(FEROVINE_PRIZES_SOURCES
  prizes/prizebook.h prizes/prizebook.cpp
)
