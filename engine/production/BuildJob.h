// One queued encoder run of a production.
#pragma once

#include <atomic>
#include <string>

enum BuildJobKind : int {
    JobPictureClip = 0,
    JobTransitionClip = 1,
    JobRemux = 2,
};

enum class JobTarget {
    Clip,           // the slide's clip
    TransitionClip, // the slide's transition clip
};

struct SBuildJob {
    int kind = JobPictureClip;
    unsigned slideIndex = 0;
    std::wstring command;
    std::wstring output;
    JobTarget target = JobTarget::Clip;
};

// Counts a thread among those that queue jobs until Done() or its end, whichever comes first.
class CJobProducer {
public:
    explicit CJobProducer(std::atomic<int>& producers) : m_producers(producers) {}
    ~CJobProducer() { Done(); }
    CJobProducer(const CJobProducer&) = delete;
    CJobProducer& operator=(const CJobProducer&) = delete;
    void Done()
    {
        if (!m_done)
            m_producers.fetch_sub(1);
        m_done = true;
    }

private:
    std::atomic<int>& m_producers;
    bool m_done = false;
};
