// The video editor's working state.
#include "modules/Clipforge/VideoTrimModel.h"

#include <algorithm>
#include <cstdlib>

CVideoTrimModel::CVideoTrimModel(int durationMs) : m_duration(std::max(durationMs, kShortestMs)), m_end(m_duration) {}

void CVideoTrimModel::Choose(int timeMs)
{
    m_chosen = std::clamp(timeMs, 0, m_duration);
}

void CVideoTrimModel::SetStart(int timeMs)
{
    m_start = std::clamp(timeMs, 0, m_duration - kShortestMs);
    m_end = std::max(m_end, m_start + kShortestMs);
}

void CVideoTrimModel::SetEnd(int timeMs)
{
    m_end = std::clamp(timeMs, kShortestMs, m_duration);
    m_start = std::min(m_start, m_end - kShortestMs);
}

void CVideoTrimModel::StartAtChosen()
{
    SetStart(m_chosen);
}

void CVideoTrimModel::EndAtChosen()
{
    SetEnd(m_chosen);
}

bool CutFallsOnKeyFrame(int timeMs, const std::vector<int>& keyFramesMs, int toleranceMs)
{
    if (timeMs <= 0)
        return true;
    return std::any_of(keyFramesMs.begin(), keyFramesMs.end(),
                       [&](int key) { return std::abs(key - timeMs) <= toleranceMs; });
}
