// Transition rows of the sheet.
#include "tools/lookbook/LookbookTransitionRows.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/transitions/TransitionDispatch.h"

CTransitionRows::CTransitionRows(const std::wstring& fromPicture, const std::wstring& toPicture, int width, int height,
                                 int firstKind, int lastKind)
{
    m_fromLoaded = BuildPictureCanvas(fromPicture, width, height, m_from);
    m_toLoaded = BuildPictureCanvas(toPicture, width, height, m_to);
    for (int kind = std::max(firstKind, kFirstTransitionKind); kind <= std::min(lastKind, kLastTransitionKind);
         ++kind) {
        auto renderer = CreateTransitionKind(kind, m_from, m_to, kTransitionFrameCount, 20240601);
        if (!renderer)
            continue;
        m_kinds.push_back(kind);
        m_renderers.push_back(std::move(renderer));
    }
}

std::wstring CTransitionRows::RowLabel(int row) const
{
    return std::to_wstring(m_kinds[row]) + L"  " + FindTransitionKind(m_kinds[row])->name;
}

std::wstring CTransitionRows::RowNote(int row) const
{
    const CTransitionKind& kind = *m_renderers[row];
    const int count = kind.FrameCount();
    if (count == 0)
        return L"no frames";
    wchar_t note[64];
    swprintf(note, 64, L"%d frames, img%03d to img%03d", count, kind.FileIndex(0), kind.FileIndex(count - 1));
    return note;
}

bool CTransitionRows::RenderAt(int row, double fraction, CFrameCanvas& frame)
{
    CTransitionKind& kind = *m_renderers[row];
    if (kind.FrameCount() == 0)
        return false;
    CFrameCanvas surface;
    if (!surface.Create(kind.Width(), kind.Height()))
        return false;
    const int index = static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * (kind.FrameCount() - 1)));
    RenderKindFrame(kind, index, surface);
    if (surface.Width() == frame.Width() && surface.Height() == frame.Height())
        frame.CopyFrom(surface);
    return true;
}
