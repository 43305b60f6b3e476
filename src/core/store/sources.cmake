# Paths relative to src/core/.
set(FEROVINE_STORE_SOURCES
)
