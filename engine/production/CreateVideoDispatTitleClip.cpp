// The title card's frames for its clip: every 40 ms, drawn at its own size and fitted into the output frame.
#include "engine/production/CreateVideoDispat.h"

#include "engine/canvas/FrameLanes.h"
#include "engine/records/TitleProfile.h"
#include "engine/titles/TitleFrameFiles.h"

int CCreateVideoDispat::FrameLanes() const
{
    return m_frameLanes > 0 ? m_frameLanes : FrameLaneCount();
}

SShowPiece CCreateVideoDispat::RenderTitleClip(SC_Slide_Item& slide)
{
    const std::wstring folder = m_tempFolder + L"\\TitleImage";
    CreateDirectoryW(folder.c_str(), nullptr);
    const SC_Title_Profile* title = slide.titleProfile;
    const int total = title ? title->totalTimeMs : -1;
    // A run that is stopping ends the frames: the clip will not be made.
    slide.lastFramePath = title ? WriteTitleFrameFiles(*title, m_codec.width, m_codec.height, folder, FrameLanes(),
                                                       [this] { return IsStopping(); })
                                : std::wstring();
    // The title lasts its whole seconds, 25 frames each (its frames are 40 ms apart).
    SShowPiece piece;
    const int frames = total > 0 ? total / 1000 * 25 : 0;
    for (const std::wstring& file : NumberedFrameFiles(m_tempFolder, folder, L"img%04d.jpg", frames))
        piece.entries.push_back(SShowEntry{file, kSequenceFrameUs, true});
    return piece;
}
