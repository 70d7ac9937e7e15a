// Title rows of the sheet.
#include "tools/lookbook/LookbookTitleRows.h"

#include <algorithm>
#include <cmath>

#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/titles/TitleContactSheet.h"
#include "engine/titles/TitleRender.h"

CTitleRows::CTitleRows(const std::wstring& templateFolder) : m_store(templateFolder)
{
    for (const SC_Title_Profile& title : m_store.titles.titles)
        m_titles.push_back(&title);
}

std::wstring CTitleRows::RowLabel(int row) const
{
    const SC_Title_Profile& title = *m_titles[row];
    return std::to_wstring(title.id) + L"  " + title.description;
}

std::wstring CTitleRows::RowNote(int row) const
{
    const SC_Title_Profile& title = *m_titles[row];
    std::wstring group = L"no group";
    for (const SC_Title_Group& candidate : m_store.titles.groups)
        if (candidate.id == title.groupId)
            group = candidate.description;
    return group + L", " + std::to_wstring(title.totalTimeMs) + L" ms, " + std::to_wstring(title.texts.size()) +
           L" texts";
}

bool CTitleRows::RenderAt(int row, double fraction, CFrameCanvas& frame)
{
    const SC_Title_Profile& title = *m_titles[row];
    const int timeMs = static_cast<int>(std::lround(std::clamp(fraction, 0.0, 1.0) * title.totalTimeMs));
    const std::unique_ptr<Gdiplus::Bitmap> picture = RenderTitleFrameAt(title, timeMs);
    if (!picture)
        return false;
    DrawPictureFitted(*picture, frame);
    return true;
}

std::vector<double> TitleSheetFractions()
{
    std::vector<double> fractions;
    for (int percent : kContactSheetPercents)
        fractions.push_back(percent / 100.0);
    return fractions;
}
