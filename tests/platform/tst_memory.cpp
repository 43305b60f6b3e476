// The heap step asked of the C library: after growHeapsInLargeSteps(), the
// first allocation of a new thread gets that thread a heap of at least the
// step, in one go (on glibc; elsewhere, and under AddressSanitizer, whose
// allocator is its own, the call only has to be harmless).

#include "platform/memory.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

#if defined(__SANITIZE_ADDRESS__)
#define FEROVINE_OWN_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define FEROVINE_OWN_ALLOCATOR 1
#endif
#endif

#if defined(__GLIBC__) && !defined(FEROVINE_OWN_ALLOCATOR)
#define FEROVINE_CHECK_STEP 1
#include <malloc.h>
#endif

int main()
{
    ferovine::platform::growHeapsInLargeSteps();
#if defined(FEROVINE_CHECK_STEP)
    constexpr size_t Step = 32u * 1024 * 1024;
    const size_t before = mallinfo2().arena;
    std::thread([] {
        void *block = std::malloc(64);
        std::free(block);
    }).join();
    const size_t grown = mallinfo2().arena - before;
    if (grown < Step) {
        std::fprintf(stderr, "FAIL: a new thread's heap grew by %zu bytes, not the step of %zu\n", grown, Step);
        return 1;
    }
    std::printf("a new thread's heap: %zu bytes at its first allocation\n", grown);
#else
    void *block = std::malloc(64);
    std::free(block);
#endif
    return 0;
}
