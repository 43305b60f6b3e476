# Paths relative to src/core/.
set(FEROVINE_PRINT_SOURCES
  print/pdfdocument.h print/pdfdocument.cpp
  print/cardpdf.h print/cardpdf.cpp
)
