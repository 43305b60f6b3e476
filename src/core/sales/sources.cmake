# Paths relative to src/core/.
set(FEROVINE_SALES_SOURCES
  sales/tariff.h sales/tariff.cpp
  sales/salejournal.h sales/salejournal.cpp
  sales/till.h sales/till.cpp
)
