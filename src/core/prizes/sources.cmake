# Paths relative to src/core/.
set(FEROVINE_PRIZES_SOURCES
)
