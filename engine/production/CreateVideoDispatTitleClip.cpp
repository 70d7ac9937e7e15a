// The title card's frames for its clip: every 40 ms, drawn at its own size and fitted into the output
// frame; a frame sequence's piece of the show.
#include "engine/production/CreateVideoDispat.h"

#include "engine/canvas/FrameLanes.h"
#include "engine/production/JpegFrameClip.h"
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
    const int frames = total > 0 ? total / 1000 * 25 : 0;
    return FrameSequencePiece(folder, L"img%04d.jpg", frames);
}

SShowPiece CCreateVideoDispat::FrameSequencePiece(const std::wstring& folder, const wchar_t* pattern, int frames)
{
    SShowPiece piece;
    const std::vector<std::wstring> files = NumberedFrameFiles(m_tempFolder, folder, pattern, frames);
    if (files.empty())
        return piece;
    // One clip of the frames as they are: the final encode opens one file, not one a frame.
    std::vector<std::wstring> paths;
    for (const std::wstring& file : files)
        paths.push_back(m_tempFolder + L"\\" + file);
    const std::wstring clip = folder + L".mkv";
    if (WriteJpegFrameClip(paths, m_codec.width, m_codec.height, kSequenceFrameUs, clip)) {
        piece.entries.push_back(SShowEntry{clip.substr(m_tempFolder.size() + 1),
                                           kSequenceFrameUs * static_cast<long long>(files.size()), false});
        return piece;
    }
    // Without the clip the list names every frame file.
    for (const std::wstring& file : files)
        piece.entries.push_back(SShowEntry{file, kSequenceFrameUs, true});
    return piece;
}
