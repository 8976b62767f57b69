#pragma once
#include <chrono>
#include <thread>

#include "engine/web/WebRequest.h"

namespace webwait {

/// Waits in real time, bounded, for a request the worker runs; true when it is done.
inline bool WaitDone(const eng::WebRequest& r, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!r.IsDone() && std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return r.IsDone();
}

}  // namespace webwait
