# Paths relative to src/core/.
set(FEROVINE_EVENING_SOURCES
  evening/settings.h evening/settings.cpp
  evening/logolibrary.h evening/logolibrary.cpp
  evening/evening.h evening/evening.cpp
)
