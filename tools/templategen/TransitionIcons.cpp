// Transition icons: the middle frame of each kind between two generated sample pictures.
#include "tools/templategen/TransitionIcons.h"

#include <windows.h>

#include <shlwapi.h>

#include <cstdio>

#include "common/MarkupDocument.h"
#include "common/Path.h"
#include "common/AreaResample.h"
#include "engine/titles/TemplateStore.h"
#include "engine/transitions/TransitionRender.h"
#include "tools/templategen/PictureCanvas.h"
#include "tools/templategen/SamplePictures.h"

namespace templategen {

namespace {

using Gdiplus::Color;
using Gdiplus::PointF;
using Gdiplus::RectF;

constexpr int kIconWidth = 160;
constexpr int kIconHeight = 90;
// Rendered at twice the icon size and averaged down, so that the edges of wipes and blocks are smooth.
constexpr int kRenderWidth = 2 * kIconWidth;
constexpr int kRenderHeight = 2 * kIconHeight;
constexpr int kSampleWidth = 640;
constexpr int kSampleHeight = 360;
constexpr unsigned kRandomBlocksSeed = 20240601; // the same blocks on every build

// A sample picture in the temporary folder, deleted again when the icons are made.
class CSamplePicture {
public:
    CSamplePicture(const wchar_t* name, void (*draw)(CCanvas&))
    {
        wchar_t temp[MAX_PATH + 1] = {};
        if (GetTempPathW(MAX_PATH + 1, temp) == 0)
            return;
        m_path =
            nsWin::JoinPath(temp, L"templategen-" + std::to_wstring(GetCurrentProcessId()) + L"-" + name + L".jpg");
        CCanvas canvas(kSampleWidth, kSampleHeight);
        draw(canvas);
        m_saved = canvas.SaveJpeg(m_path);
    }
    ~CSamplePicture()
    {
        if (!m_path.empty())
            DeleteFileW(m_path.c_str());
    }
    CSamplePicture(const CSamplePicture&) = delete;
    CSamplePicture& operator=(const CSamplePicture&) = delete;

    bool IsSaved() const { return m_saved; }
    const std::wstring& Path() const { return m_path; }

private:
    std::wstring m_path;
    bool m_saved = false;
};

bool RenderIcon(int kind, const CSamplePicture& from, const CSamplePicture& to, const std::wstring& path)
{
    // The kinds that draw on the surface build each frame on the one before, so every frame is
    // rendered and the middle one kept.
    CFrameBitmapListSink frames;
    if (!RenderTransition(kRenderWidth, kRenderHeight, from.Path(), to.Path(), kind, kRandomBlocksSeed, frames) ||
        frames.Frames().empty())
        return false;
    Gdiplus::Bitmap& middle = *frames.Frames()[frames.Frames().size() / 2];
    const std::unique_ptr<Gdiplus::Bitmap> icon = ShrinkBitmapByArea(middle, kIconWidth, kIconHeight);
    if (!icon)
        return false;
    CCanvas canvas(kIconWidth, kIconHeight);
    canvas.G().DrawImage(icon.get(), 0, 0, kIconWidth, kIconHeight);
    return canvas.SaveJpeg(path);
}

} // namespace

int RenderTransitionIcons(const std::wstring& templateFolder)
{
    nsWin::CMarkupDocument doc;
    if (!doc.Load(templateFolder + L"Template.xml")) {
        fwprintf(stderr, L"templategen: Template.xml: %ls\n", doc.GetError().c_str());
        return 1;
    }
    SC_Profile_Templates store(templateFolder, SC_Profile_Templates::ELoad::Nothing);
    store.ParseTemplateXml(doc);
    const CSamplePicture from(L"from", DrawEvening);
    const CSamplePicture to(L"to", DrawDay);
    if (!from.IsSaved() || !to.IsSaved()) {
        fwprintf(stderr, L"templategen: cannot write the sample pictures of the transition icons\n");
        return static_cast<int>(store.transitions.transitions.size());
    }
    const std::wstring folder = nsWin::JoinPath(templateFolder, store.transitions.description);
    CreateDirectoryW(folder.c_str(), nullptr); // the collection's sources hold no file of it
    int failures = 0;
    for (const SC_Profile_Transition_Info& transition : store.transitions.transitions) {
        // The store gives the icon's full path when an earlier build made it, else the name as written.
        const std::wstring& icon = transition.icon;
        const std::wstring path = PathIsRelativeW(icon.c_str()) ? nsWin::JoinPath(folder, icon) : icon;
        if (icon.empty() || !RenderIcon(transition.id, from, to, path)) {
            fwprintf(stderr, L"templategen: no icon for transition %d (%ls)\n", transition.id, path.c_str());
            ++failures;
        }
    }
    return failures;
}

} // namespace templategen
