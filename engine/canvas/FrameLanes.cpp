// Frame lanes: one thread per lane besides the caller's.
#include "engine/canvas/FrameLanes.h"

#include <windows.h>

#include <algorithm>
#include <bit>
#include <system_error>
#include <thread>
#include <vector>

int FrameLaneCount()
{
    constexpr int kMostLanes = 8;
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    int processors = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system))
        processors = std::popcount(static_cast<unsigned long long>(process));
    if (processors <= 0)
        processors = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(processors, 1, kMostLanes);
}

void RunFrameLanes(int lanes, const std::function<void(int lane)>& lane)
{
    std::vector<std::thread> threads;
    for (int k = 1; k < lanes; ++k) {
        try {
            threads.emplace_back(lane, k);
        } catch (const std::system_error&) {
            break; // the lanes that run take the frames this one would have drawn
        }
    }
    lane(0);
    for (std::thread& thread : threads)
        thread.join();
}
