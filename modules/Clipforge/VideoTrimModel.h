// The video editor's working state: the part of the clip to keep, between a start and an end
// inside the clip, and the frame the user looks at. Times in milliseconds.
#pragma once

#include <vector>

class CVideoTrimModel {
public:
    // The shortest clip a trim leaves: a frame or two at the usual rates.
    static constexpr int kShortestMs = 100;

    explicit CVideoTrimModel(int durationMs);

    int Duration() const { return m_duration; }
    int Start() const { return m_start; }
    int End() const { return m_end; }
    int Chosen() const { return m_chosen; }
    bool IsChanged() const { return m_start > 0 || m_end < m_duration; }

    void Choose(int timeMs);
    // The chosen frame becomes the start (or the end); the other end moves away when the two
    // would come closer than kShortestMs.
    void StartAtChosen();
    void EndAtChosen();
    void SetStart(int timeMs);
    void SetEnd(int timeMs);

private:
    int m_duration;
    int m_start = 0;
    int m_end;
    int m_chosen = 0;
};

// True when a cut at `timeMs` falls on one of the key frames (within `toleranceMs`), so the
// clip can be copied from there without decoding; a cut at 0 always does.
bool CutFallsOnKeyFrame(int timeMs, const std::vector<int>& keyFramesMs, int toleranceMs);
