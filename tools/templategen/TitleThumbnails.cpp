// Thumbnails of the default titles, rendered by the title renderer itself.
#include "tools/templategen/TitlePictures.h"

#include <algorithm>
#include <cstdio>

#include "common/MarkupDocument.h"
#include "common/Path.h"
#include "common/AreaResample.h"
#include "engine/titles/TemplateFonts.h"
#include "engine/titles/TemplateStore.h"
#include "engine/titles/TitleRender.h"
#include "engine/titles/TitleTextLayout.h"
#include "tools/templategen/PictureCanvas.h"

namespace templategen {

namespace {

constexpr int kThumbWidth = 160;

int RenderThumbnails(const SC_Profile_Templates& store, const std::wstring& templateFolder)
{
    int failures = 0;
    const std::wstring folder = nsWin::JoinPath(templateFolder, store.titles.description);
    for (const SC_Title_Profile& title : store.titles.titles) {
        const std::wstring path = nsWin::JoinPath(folder, nsWin::FileNameOf(title.thumbPath));
        const std::unique_ptr<Gdiplus::Bitmap> frame = RenderTitleFrameAt(title, TitleThumbnailTime(title.totalTimeMs));
        bool saved = false;
        if (frame && !title.thumbPath.empty()) {
            const int height = kThumbWidth * title.height / std::max(title.width, 1);
            const std::unique_ptr<Gdiplus::Bitmap> small = ShrinkBitmapByArea(*frame, kThumbWidth, height);
            CCanvas canvas(kThumbWidth, height);
            canvas.G().DrawImage(small.get(), 0, 0, kThumbWidth, height);
            saved = canvas.SaveJpeg(path);
        }
        if (!saved) {
            fwprintf(stderr, L"templategen: no thumbnail for title %d (%ls)\n", title.id, path.c_str());
            ++failures;
        }
    }
    return failures;
}

} // namespace

int RenderTitleThumbnails(const std::wstring& templateFolder)
{
    RegisterFonts(templateFolder + L"Font");
    int failures = 0;
    {
        SC_Profile_Templates store(templateFolder, SC_Profile_Templates::ELoad::Nothing);
        nsWin::CMarkupDocument doc;
        if (!doc.Load(templateFolder + L"Template.xml")) {
            fwprintf(stderr, L"templategen: Template.xml: %ls\n", doc.GetError().c_str());
            ++failures;
        }
        store.ParseTemplateXml(doc);
        failures += RenderThumbnails(store, templateFolder);
    }
    WIN32_FIND_DATAW entry{};
    HANDLE find = FindFirstFileW((templateFolder + L"Title\\*").c_str(), &entry);
    if (find == INVALID_HANDLE_VALUE)
        return failures;
    do {
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L".." || !(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            continue;
        const std::wstring file = templateFolder + L"Title\\" + name + L"\\Template.xml";
        nsWin::CMarkupDocument check;
        if (!check.Load(file)) {
            fwprintf(stderr, L"templategen: %ls: %ls\n", file.c_str(), check.GetError().c_str());
            ++failures;
            continue;
        }
        SC_Profile_Templates store(templateFolder, SC_Profile_Templates::ELoad::Nothing);
        store.ParseTitleFile(file);
        failures += RenderThumbnails(store, templateFolder);
    } while (FindNextFileW(find, &entry));
    FindClose(find);
    return failures;
}

} // namespace templategen
