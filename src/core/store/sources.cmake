# Value codec, record adapters, frames and the box store. Paths relative to src/core/.
set(FEROVINE_STORE_SOURCES
  store/storelog.h store/storelog.cpp
  store/boxkey.h
  store/value.h
  store/typeadapter.h store/typeadapter.cpp
  store/valuewriter.h store/valuewriter.cpp
  store/valuereader.h store/valuereader.cpp
  store/recordadapters.h store/recordadapters.cpp
  store/frame.h store/frame.cpp
  store/fileio.h store/fileio.cpp
  store/box.h store/box.cpp
  store/boxstore.h store/boxstore.cpp
  store/boxreport.h store/boxreport.cpp
  store/boxcut.h store/boxcut.cpp
)
