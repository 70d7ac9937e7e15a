// Numbered frames drawn on several threads at once. Every frame of a title or a transition can be
// drawn on its own, so each lane takes the next free number until none is left or the run stops.
#pragma once

#include <atomic>
#include <functional>

// The lanes a frame loop uses: as many as the processors this process may run on, at most 8.
int FrameLaneCount();

// Hands out frame numbers 0 .. count-1, each once, to any number of lanes.
class CFrameNumbers {
public:
    explicit CFrameNumbers(int count) : m_count(count) {}
    CFrameNumbers(const CFrameNumbers&) = delete;
    CFrameNumbers& operator=(const CFrameNumbers&) = delete;

    // False when every number has been taken.
    bool Take(int& frame)
    {
        frame = m_next.fetch_add(1);
        return frame < m_count;
    }

private:
    const int m_count;
    std::atomic<int> m_next{0};
};

// Runs lane(0) .. lane(lanes-1) at once, lane 0 on the calling thread, and returns when all have
// ended. A lane thread that cannot be started leaves its share to the lanes that run.
void RunFrameLanes(int lanes, const std::function<void(int lane)>& lane);
