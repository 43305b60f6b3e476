# Paths relative to src/core/.
set(FEROVINE_STATS_SOURCES
)
