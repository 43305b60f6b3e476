# The system's file layer: standard C++ only, one implementation per system;
# and the C library's heap steps (memory.cpp, for glibc, nothing elsewhere).
# Paths relative to src/core/.
set(FEROVINE_PLATFORM_SOURCES platform/filesystem.h platform/memory.h platform/memory.cpp)
if(WIN32)
  list(APPEND FEROVINE_PLATFORM_SOURCES platform/filesystem_windows.cpp)
else()
  list(APPEND FEROVINE_PLATFORM_SOURCES platform/filesystem_posix.cpp)
endif()
