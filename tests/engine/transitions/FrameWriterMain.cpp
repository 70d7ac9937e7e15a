// Writes the frame files of every kind, from a red picture to a blue one, for the check that the
// host's ffmpeg reads them as an image sequence.
//   transition_frame_writer.exe FOLDER WIDTH HEIGHT   (writes FOLDER\kind01 ... FOLDER\kind20)
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "common/GdiplusSession.h"
#include "engine/canvas/JpegOutput.h"
#include "engine/transitions/TransitionRender.h"
#include "tests/engine/transitions/TransitionTestSupport.h"

int wmain(int argc, wchar_t** argv)
{
    if (argc != 4)
        return 2;
    const std::wstring folder = argv[1];
    const int width = _wtoi(argv[2]);
    const int height = _wtoi(argv[3]);
    nsWin::CGdiplusSession gdiplus;
    if (!gdiplus.IsStarted())
        return 1;
    CreateDirectoryW(folder.c_str(), nullptr);
    const std::wstring from = folder + L"\\from.png";
    const std::wstring to = folder + L"\\to.png";
    if (!transitiontest::WriteSolidPicture(from, width, height, transitiontest::kRed) ||
        !transitiontest::WriteSolidPicture(to, width, height, transitiontest::kBlue))
        return 1;
    int failed = 0;
    for (int kind = 1; kind <= 20; ++kind) {
        wchar_t name[16];
        std::swprintf(name, 16, L"\\kind%02d", kind);
        const std::wstring frames = folder + name;
        CreateDirectoryW(frames.c_str(), nullptr);
        CJpegFolderSink sink(frames);
        RenderTransition(width, height, from, to, kind, 1, sink);
        failed += sink.FailedCount();
    }
    std::wprintf(L"%d frames failed\n", failed);
    return failed ? 1 : 0;
}
