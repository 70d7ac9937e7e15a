// The profile combo: its picture, its selection, its drawing and the popup it opens.
#include "shell/views/profiles/ProfileCombo.h"

#include <algorithm>

#include <objidl.h>

#include <gdiplus.h>

#include "classlib/DC.h"
#include "classlib/Image.h"
#include "common/Gdi.h"
#include "common/Helpers.h"
#include "common/Path.h"
#include "engine/profiles/ConvertProfileStore.h"
#include "interfaces/AppSettings.h"
#include "interfaces/CommandExecutive.h"
#include "interfaces/LanguageManager.h"
#include "shell/views/profiles/IconManager.h"
#include "shell/dialogs/ViewBlock.h"
#include "shell/views/profiles/ProfilePopup.h"
#include "skin/SkinBitmaps.h"

namespace {

// The second argument is four margins rather than a rectangle, and each side moves inwards by its
// own amount: {0, 0, 100, 20} by {2, 1, 3, 1} gives {2, 1, 97, 19}.
RECT Inset(const RECT& rect, const RECT& by)
{
    return RECT{rect.left + by.left, rect.top + by.top, rect.right - by.right, rect.bottom - by.bottom};
}

bool IsEmptyInset(const RECT& rect)
{
    return !rect.left && !rect.top && !rect.right && !rect.bottom;
}

} // namespace

CProfileCombo::CProfileCombo()
{
    // DT_VCENTER works only together with DT_SINGLELINE. Without DT_CENTER the name starts at the
    // left edge of its rectangle, which DrawItem moves past the icon.
    m_textFormat = DT_VCENTER | DT_SINGLELINE;
}

CProfileCombo::~CProfileCombo() = default;

BOOL CProfileCombo::CreateCombo(CWnd* parent, const RECT& rect)
{
    return Create(L"", WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, rect, parent, 0);
}

CConvertProfileStore* CProfileCombo::Store() const
{
    return GetConvertProfileStore();
}

// The translation is made in place in a fixed buffer, so with a language manager a text is cut to
// 259 characters; without one it comes back whole.
std::wstring CProfileCombo::Translate(const std::wstring& text) const
{
    if (!m_language)
        return text;
    wchar_t buffer[260] = {};
    lstrcpynW(buffer, text.c_str(), 260);
    m_language->TranslateText(buffer, L"PopupProfile", 260);
    return buffer;
}

// The tokens are taken from the front of the list in a fixed order, the picture first and then
// twelve colour numbers. Without settings there is no skin folder, and the colours stay as they
// were too.
void CProfileCombo::LoadSkin(const std::wstring& parameters)
{
    if (!m_settings)
        return;
    std::wstring rest = parameters;
    wchar_t folder[MAX_PATH] = {};
    m_settings->GetString(L"CurrentSkinPath", folder, MAX_PATH, 0);
    LoadSkinImage(nsWin::JoinPath(folder, ReadSkinToken(rest)));

    std::array<COLORREF, 4> colours{};
    for (COLORREF& colour : colours) {
        std::wstring parts;
        // Three single numbers are joined again with commas, as in "255,128,0", because
        // ParseColorRGB takes a whole colour as one text.
        for (int i = 0; i < 3; ++i)
            parts += ReadSkinToken(rest) + (i < 2 ? L"," : L"");
        colour = ParseColorRGB(parts);
    }
    SetTextColors(&colours[0], &colours[1], &colours[2], &colours[3], nullptr);
}

void CProfileCombo::LoadSkinImage(const std::wstring& path)
{
    CImage picture;
    if (!picture.Load(path))
        return;
    const int width = picture.GetWidth();
    // Rows left over by the division are not used: a picture 90 high gives four bands of 22 and
    // drops the last 2 rows. Fewer than four rows give a band of 0, and the earlier pictures stay.
    const int band = picture.GetHeight() / 4;
    if (band <= 0)
        return;
    CClientDC screen(nullptr);
    std::array<HBITMAP, 4> images{};
    std::array<RECT, 4> sources{};
    for (int i = 0; i < 4; ++i) {
        const RECT part{0, i * band, width, (i + 1) * band};
        // Each band becomes a bitmap of its own, which is why every source rectangle below starts
        // at 0, 0. The handles passed on are only borrowed; m_stateBitmaps has to keep the bitmaps
        // alive while the button draws with them.
        nsSkin::CopyBitmapRect(screen, m_stateBitmaps[static_cast<size_t>(i)], picture.GetHandle(), part);
        images[static_cast<size_t>(i)] = m_stateBitmaps[static_cast<size_t>(i)];
        sources[static_cast<size_t>(i)] = RECT{0, 0, width, band};
    }
    SetStatePictures(images, sources);
    if (m_hWnd) {
        // The button takes the size of one band. When the skin is loaded before the window exists,
        // the size given to CreateCombo stands.
        SetWindowPos(nullptr, 0, 0, width, band, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Invalidate(TRUE);
    }
}

// Both indexes are checked before anything is stored, so a refused call leaves the old selection
// whole. This only shows the profile; the button's command is executed by OnProfileSelected alone.
BOOL CProfileCombo::SelectProfile(int group, int item)
{
    CConvertProfileStore* store = Store();
    if (!store)
        return FALSE;
    const std::vector<SProfileGroup>& groups = store->GetGroups(nullptr);
    if (group < 0 || group >= static_cast<int>(groups.size()))
        return FALSE;
    const SProfileGroup& chosen = groups[static_cast<size_t>(group)];
    if (item < 0 || item >= static_cast<int>(chosen.items.size()))
        return FALSE;
    m_groupIndex = group;
    m_itemIndex = item;
    m_iconName = chosen.items[static_cast<size_t>(item)].icon;
    // Without a window the indexes and the icon name are still kept, but the caption is not set
    // until a profile is selected again.
    if (m_hWnd) {
        SetWindowText(Translate(chosen.items[static_cast<size_t>(item)].name));
        Invalidate(FALSE);
    }
    return TRUE;
}

// The groups are searched in store order and the first match wins, so a profile listed in two
// groups is shown in the earlier one.
BOOL CProfileCombo::SelectProfileById(int id)
{
    CConvertProfileStore* store = Store();
    if (!store)
        return FALSE;
    const std::vector<SProfileGroup>& groups = store->GetGroups(nullptr);
    for (size_t g = 0; g < groups.size(); ++g)
        for (size_t i = 0; i < groups[g].items.size(); ++i)
            if (static_cast<int>(groups[g].items[i].profileId) == id)
                return SelectProfile(static_cast<int>(g), static_cast<int>(i));
    return FALSE;
}

// The stored indexes are checked against the store's present lists on each call, so a list that
// has become shorter gives -1 instead of a read past its end.
int CProfileCombo::GetSelectedProfileId() const
{
    if (m_groupIndex < 0 || m_itemIndex < 0)
        return -1;
    CConvertProfileStore* store = Store();
    if (!store)
        return -1;
    const std::vector<SProfileGroup>& groups = store->GetGroups(nullptr);
    if (m_groupIndex >= static_cast<int>(groups.size()) ||
        m_itemIndex >= static_cast<int>(groups[static_cast<size_t>(m_groupIndex)].items.size()))
        return -1;
    return static_cast<int>(
        groups[static_cast<size_t>(m_groupIndex)].items[static_cast<size_t>(m_itemIndex)].profileId);
}

void CProfileCombo::DrawItem(DRAWITEMSTRUCT* item)
{
    const HDC dc = item->hDC;
    if (item->itemState & ODS_DISABLED)
        m_state = kDisabled;
    const RECT client = GetClientRect();
    // During a fade the state picture is not drawn here, while the icon and the name still are.
    // The copy is not scaled, so the picture has to match the button's size, which LoadSkinImage
    // sees to.
    if (!m_fading && m_images[static_cast<size_t>(m_state)]) {
        CMemDC source(dc);
        source.SelectObject(m_images[static_cast<size_t>(m_state)]);
        BitBlt(dc, 0, 0, client.right, client.bottom, source, 0, 0, SRCCOPY);
    }

    RECT caption = client;
    CIconManager& icons = CIconManager::GetInstance();
    // The "_small" picture is preferred and the plain name is the fallback. The icon manager does
    // not remember missing files, so a name without a small picture is looked for on disk at each
    // drawing.
    Gdiplus::Image* picture = m_iconName.empty() ? nullptr : icons.GetImage(m_iconName + L"_small");
    if (!picture && !m_iconName.empty())
        picture = icons.GetImage(m_iconName);
    if (picture) {
        Gdiplus::Graphics graphics(dc);
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        // The icon is always 16 by 16, one pixel from the left and centred in height: a button 24
        // high puts it at y = 4. It ends at x = 17, so a caption starting at 19 leaves a gap of
        // two pixels.
        graphics.DrawImage(picture, 1, static_cast<INT>((client.bottom - 16) / 2), 16, 16);
        caption.left = 19;
    }
    if (!IsEmptyInset(m_textMargins))
        caption = Inset(caption, m_textMargins);
    // The state's inset comes on top of the general margins: with an icon, a left margin of 4 and
    // a pressed inset of 1, the name starts at 19 + 4 + 1 = 24.
    if (m_state == kOver)
        caption = Inset(caption, m_overInsets);
    else if (m_state == kDown)
        caption = Inset(caption, m_downInsets);
    // The picture's drop arrow takes a square of the button's height at its right end: a name too
    // long for the rest ends in an ellipsis before it instead of running under it.
    caption.right = std::min(caption.right, client.right - client.bottom);
    DrawBtnText(dc, caption, m_textColors[static_cast<size_t>(m_state)], m_textFormat | DT_END_ELLIPSIS);
}

void CProfileCombo::ShowPopup()
{
    CConvertProfileStore* store = Store();
    if (!store)
        return;
    // The hover capture would keep the popup's mouse messages.
    if (GetCapture() == m_hWnd)
        ReleaseCapture();
    // Without an anchor the popup opens under this button and answers with a group and an item
    // index. It deletes itself when it closes, so no pointer to it is kept here.
    CProfilePopup* popup = CProfilePopup::Create(store->GetGroups(nullptr), this, m_settings, nullptr);
    if (!popup)
        return;
    popup->SetLanguage(m_language);
    // The popup opens on the current choice, so Enter pressed at once picks the same profile
    // again.
    popup->Select(m_groupIndex, m_itemIndex);
}

// The list opens on the press, not the release, and the base button does not see the press.
void CProfileCombo::OnLButtonDown(UINT, POINT)
{
    ShowPopup();
}

void CProfileCombo::OnKeyDown(UINT key, UINT repeat, UINT flags)
{
    // The keyboard opens the list as the mouse does.
    if (key == VK_SPACE || key == VK_RETURN || key == VK_F4 || key == VK_DOWN) {
        ShowPopup();
        return;
    }
    CBitmapBtn::OnKeyDown(key, repeat, flags);
}

// The command is executed after every answer, also when the same profile was picked or the answer
// was refused; it then carries the selection that was kept, with an id of -1 when there is none.
LRESULT CProfileCombo::OnProfileSelected(int group, int item)
{
    SelectProfile(group, item); // an answer naming no profile keeps the selection
    if (m_executive) {
        SCommandParam param;
        param.words[0] = reinterpret_cast<INT_PTR>(m_hWnd);
        param.words[3] = GetSelectedProfileId();
        param.words[4] = m_groupIndex;
        param.words[5] = m_itemIndex;
        m_executive->Execute(m_name.c_str(), kCommandClick, &param);
    }
    return 0;
}

LRESULT CProfileCombo::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // The popup sends this while its own window is being destroyed, so the command runs inside
    // that call. The casts bring an index of -1 back unchanged.
    if (message == kProfilePopupPick)
        return OnProfileSelected(static_cast<int>(wParam), static_cast<int>(lParam));
    // Asking for the arrows lets the down key reach OnKeyDown in a dialog, where it would
    // otherwise move the focus to another control.
    if (message == WM_GETDLGCODE)
        return DLGC_WANTARROWS | DLGC_BUTTON;
    return CBitmapBtn::WindowProc(message, wParam, lParam);
}

LRESULT CProfileCombo::OnHostMessage(HWND, UINT, WPARAM, LPARAM)
{
    return 0;
}

// A re-skin follows a language switch: the chosen profile's name is shown in the new language.
void CProfileCombo::OnNotify(IMorviAppModuleView*, LPARAM argument)
{
    if (argument == WM_RESKIN_NOTICE && m_groupIndex >= 0 && m_itemIndex >= 0)
        SelectProfile(m_groupIndex, m_itemIndex);
}

// A name longer than the buffer is cut and still terminated, and the result is S_OK all the same.
HRESULT CProfileCombo::GetName(wchar_t* buffer, int size)
{
    if (!buffer)
        return E_POINTER;
    if (size <= 0)
        return E_INVALIDARG;
    lstrcpynW(buffer, m_name.c_str(), size);
    return S_OK;
}

// The object must have been made with new and is gone when this returns. The window is destroyed
// first, while the handlers for its last messages still exist.
HRESULT CProfileCombo::Destroy()
{
    if (m_hWnd && ::IsWindow(m_hWnd))
        DestroyWindow();
    delete this;
    return 0;
}
