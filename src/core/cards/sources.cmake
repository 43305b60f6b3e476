# Paths relative to src/core/.
set(FEROVINE_CARDS_SOURCES
)
