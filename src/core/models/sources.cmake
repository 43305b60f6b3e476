# Records, their JSON forms, card grids and QR pictures. Paths relative to src/core/.
set(FEROVINE_MODELS_SOURCES
  models/error.h
  models/ids.h models/ids.cpp
  models/record.h
  models/lottocard.h models/lottocard.cpp
  models/cardgrid.cpp
  models/randomdraw.h
  models/planche.h models/planche.cpp
  models/qrcode.h models/qrcode.cpp
  models/game.h models/game.cpp
  models/prize.h models/prize.cpp
  models/integerrange.h models/integerrange.cpp
  models/refusedelement.h models/refusedelement.cpp
  models/jsonforms.h models/jsonforms.cpp
)
