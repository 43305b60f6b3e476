#pragma once

namespace ferovine {

// Registers the bundled fonts (Roboto and the Material icon font) with the
// application's font database. Needs the GUI application; runs once.
// Returns false when one of them could not be loaded.
bool loadBundledFonts();

} // namespace ferovine
