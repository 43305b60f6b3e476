# Paths relative to src/core/.
set(FEROVINE_GAMES_SOURCES
)
