# Paths relative to src/core/.
set(FEROVINE_SCAN_SOURCES
  scan/cardcode.h scan/cardcode.cpp
  scan/cardcodereader.h scan/cardcodereader.cpp
)
