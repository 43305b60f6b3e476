# The system's file layer: standard C++ only, one implementation per system.
# Paths relative to src/core/.
set(FEROVINE_PLATFORM_SOURCES platform/filesystem.h)
if(WIN32)
  list(APPEND FEROVINE_PLATFORM_SOURCES platform/filesystem_windows.cpp)
else()
  list(APPEND FEROVINE_PLATFORM_SOURCES platform/filesystem_posix.cpp)
endif()
