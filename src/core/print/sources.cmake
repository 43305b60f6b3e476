# Paths relative to src/core/.
set(FEROVINE_PRINT_SOURCES
  print/cardpdf.h print/cardpdf.cpp
)
