# Paths relative to src/core/.
set(FEROVINE_REPORT_SOURCES
  report/eveningreport.h report/eveningreport.cpp
  report/reportpdf.h report/reportpdf.cpp
  report/reportcsv.h report/reportcsv.cpp
)
