#include "memory.h"

#include <cstdlib> // defines __GLIBC__ on glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace ferovine::platform {

void growHeapsInLargeSteps()
{
#if defined(__GLIBC__)
    // The padding also sizes the first heap of each thread's arena, so a worker
    // that reads a box gets its memory in one step.
    mallopt(M_TOP_PAD, 32 * 1024 * 1024);
#endif
}

} // namespace ferovine::platform
