# Paths relative to src/core/.
set(FEROVINE_SHELL_SOURCES
  shell/logging.h
  shell/colortext.h shell/colortext.cpp
  shell/preferences.h shell/preferences.cpp
  shell/startuplog.h shell/startuplog.cpp
  shell/errordialog.h shell/errordialog.cpp
  shell/failuretext.h shell/failuretext.cpp
  shell/documentsdir.h shell/documentsdir.cpp
  shell/stacktrace.h shell/stacktrace.cpp
  shell/migration.h shell/migration.cpp
  shell/startupsequence.h shell/startupsequence.cpp
  shell/windowsetup.h shell/windowsetup.cpp
  shell/pricetext.h shell/pricetext.cpp
  shell/savefailure.h shell/savefailure.cpp
  shell/outcome.h shell/deletionledger.h
  shell/boxcutnotice.h shell/boxcutnotice.cpp
)
