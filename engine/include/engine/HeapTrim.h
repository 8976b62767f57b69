#pragma once

namespace eng {

/// Hands the pages the C allocator holds free back to the system. glibc gives each thread that
/// allocates a malloc arena of its own and keeps that arena's freed pages resident; a worker that
/// has just let go of large buffers calls this. Does nothing under a sanitizer, whose allocator is
/// not glibc's (and where glibc's arenas, set up late from a worker, trip its own checks).
void TrimHeap();

}  // namespace eng
