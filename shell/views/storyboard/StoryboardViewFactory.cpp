// The storyboard views made by name.
#include "shell/views/storyboard/StoryboardViewFactory.h"

#include "shell/views/storyboard/SkinMusicListCtrl.h"
#include "shell/views/storyboard/SkinSlideListCtrl.h"
#include "shell/views/storyboard/TiltleWnd.h"

namespace nsStoryboard {

namespace {

template <typename View>
HRESULT Made(View* made, BOOL created, IMorviAppModuleView** view)
{
    if (!created) {
        made->Destroy();
        return E_FAIL;
    }
    if (view)
        *view = made;
    return S_OK;
}

} // namespace

HRESULT CreateStoryboardView(const wchar_t* name, HWND parent, const RECT& rect, const wchar_t* params,
                             ICommandExecutive* executive, IAppSettings* settings, ILanguageManager* language,
                             IMorviAppModuleView** view)
{
    const std::wstring parameters = params ? params : L"";
    CWnd* host = CWnd::FromHandle(parent);
    if (lstrcmpiW(name, L"SlideList") == 0) {
        auto* slides = new CSkinSlideListCtrl();
        slides->SetName(name);
        slides->SetInterfaces(executive, settings, language, nullptr, nullptr);
        return Made(slides, slides->Create(rect, host), view);
    }
    if (lstrcmpiW(name, L"MusicList") == 0) {
        auto* music = new CSkinMusicListCtrl();
        music->SetName(name);
        music->SetInterfaces(executive, settings, language);
        return Made(music, music->Create(host, parameters, rect), view);
    }
    if (lstrcmpiW(name, L"TitleWnd") == 0) {
        auto* title = new CTiltleWnd();
        title->SetName(name);
        title->SetInterfaces(executive, settings, language, nullptr);
        return Made(title, title->Create(rect, parameters, host), view);
    }
    return S_FALSE;
}

} // namespace nsStoryboard
