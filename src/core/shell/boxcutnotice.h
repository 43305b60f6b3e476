#pragma once

namespace ferovine {

class BoxStore;

// From now on, a box of `store` cut back at a damaged frame is told to the
// user: one line in the start-up log and the error dialog, both naming the
// file that keeps the bytes cut and the command that brings them back.
void reportBoxCuts(BoxStore &store);

} // namespace ferovine
