#pragma once

namespace ferovine::platform {

// Asks the C library to grow its heaps in steps of 32 MiB instead of a page at a
// time, for a process that reads many records on a worker thread while its
// window starts (the dashboard's figures). Each step of a heap takes the
// process's memory-map lock, which every page fault of every other thread also
// needs: grown page by page while 10 000 cards are read, the heap of the worker
// held back the window's own thread and the renderer's for tens of
// milliseconds. Freed memory above the last step is still handed back to the
// system beyond that margin. Without glibc, nothing.
void growHeapsInLargeSteps();

} // namespace ferovine::platform
