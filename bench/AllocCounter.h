#pragma once
#include <cstddef>

namespace bench {
/// Heap allocations made through the global operator new since the process started.
std::size_t Allocations();
}  // namespace bench
