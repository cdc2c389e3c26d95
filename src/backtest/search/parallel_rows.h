#pragma once

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace sv {

// Calls work(i) for i = 0 .. count - 1 on every core: each thread takes the next i when it is
// done with its last, so that uneven items still share out evenly. work must be safe to run on
// several threads at once; it returns false to stop the rest (items already taken finish).
template <class Work> void parallelRows(int count, Work work) {
    std::atomic<int> next{0};
    std::atomic<bool> stopped{false};
    const auto run = [&] {
        for (int i; !stopped && (i = next++) < count;)
            if (!work(i)) stopped = true;
    };
    const int cores = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 16u));
    std::vector<std::jthread> helpers;
    for (int t = 1; t < std::min(cores, count); ++t)
        helpers.emplace_back(run);
    run();
}

} // namespace sv
