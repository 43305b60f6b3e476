# Paths relative to src/core/.
set(FEROVINE_DRAW_SOURCES
)
