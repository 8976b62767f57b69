/*
 * Asks glibc to hand free heap memory back to the system, but does nothing in sanitizer builds,
 * which replace malloc.
 */
#include "engine/HeapTrim.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ENG_SANITIZER_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ENG_SANITIZER_HEAP 1
#endif
#endif

namespace eng {

void TrimHeap() {
#ifndef ENG_SANITIZER_HEAP
    malloc_trim(0);
#endif
}

}  // namespace eng
