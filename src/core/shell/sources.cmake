# Paths relative to src/core/.
set(FEROVINE_SHELL_SOURCES
)
