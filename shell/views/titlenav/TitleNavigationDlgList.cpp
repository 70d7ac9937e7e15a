// The title navigation dialog's list of links: what the page offers, read from the page file
// itself, and the titles already installed. A pick follows the row's link as a click on the page
// would.
#include "shell/views/titlenav/TitleNavigationDlg.h"

#include <shlwapi.h>

#include <set>

#include "common/TextDecode.h"
#include "engine/titles/TemplateStore.h"
#include "skin/BitmapListBox.h"
#include "skin/SkinDialogControls.h"

namespace {

// A local page's path: a file:// address or a drive path; empty for anything else.
std::wstring LocalPagePath(const std::wstring& address)
{
    if (_wcsnicmp(address.c_str(), L"file:", 5) == 0) {
        wchar_t path[MAX_PATH * 4] = {};
        DWORD length = static_cast<DWORD>(std::size(path));
        return SUCCEEDED(::PathCreateFromUrlW(address.c_str(), path, &length, 0)) ? std::wstring(path) : std::wstring();
    }
    if (address.size() > 2 && address[1] == L':' && (address[2] == L'\\' || address[2] == L'/'))
        return address;
    return {};
}

} // namespace

nsSkin::CBitmapListBox* CTitleNavigationDlg::LinkList() const
{
    for (const auto& entry : GetListBoxes())
        if (auto* list = dynamic_cast<nsSkin::CBitmapListBox*>(entry->window.get()))
            return list;
    return nullptr;
}

std::wstring CTitleNavigationDlg::ReadPageText(const std::wstring& address) const
{
    const std::wstring path = LocalPagePath(address);
    if (path.empty())
        return {};
    std::string bytes;
    if (nsWin::ReadFileBytes(path, 4u * 1024 * 1024, bytes) != nsWin::EFileBytesRead::Ok)
        return {};
    std::wstring text;
    std::wstring problem;
    if (!nsWin::DecodeTextBytes(bytes, nsWin::ETextBytes::Utf8, text, problem) &&
        !nsWin::DecodeTextBytes(bytes, nsWin::ETextBytes::AnsiCodePage, text, problem))
        return {};
    return text;
}

// Rows a pointer can hit easily, in the skin's face.
void CTitleNavigationDlg::StyleLinkList()
{
    nsSkin::CBitmapListBox* list = LinkList();
    if (!list || !list->m_hWnd)
        return;
    if (!m_listFont.Get())
        m_listFont = nsWin::CFontHandle(::CreateFontW(-15, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                                      OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                                                      DEFAULT_PITCH, L"DejaVu Sans"));
    list->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(m_listFont.Get()), FALSE);
    list->SendMessage(LB_SETITEMHEIGHT, 0, 28);
}

void CTitleNavigationDlg::FillLinkList()
{
    m_listedLinks.clear();
    std::vector<std::wstring> rows;
    std::set<int> listed;
    for (const auto& anchor : nsTitleNav::FindPageAnchors(ReadPageText(m_targetAddress))) {
        nsTitleNav::SLink link;
        nsTitleNav::ParseLink(anchor.url, link);
        listed.insert(link.id);
        rows.push_back(anchor.text.empty() ? L"Title " + std::to_wstring(link.id) : anchor.text);
        m_listedLinks.push_back(anchor.url);
    }
    // The installed titles need no address: "BtnNext" finds them in the store.
    if (SC_Profile_Templates* store = SC_Profile_Templates::GetInstance()) {
        for (const auto& title : store->titles.titles) {
            if (!listed.insert(title.id).second)
                continue;
            rows.push_back((title.description.empty() ? L"Title " + std::to_wstring(title.id) : title.description) +
                           L"  (installed)");
            m_listedLinks.push_back(L"xtp://titleid=" + std::to_wstring(title.id) + L"|installed");
        }
    }
    nsSkin::CBitmapListBox* list = LinkList();
    if (!list || !list->m_hWnd)
        return;
    list->SendMessage(LB_RESETCONTENT, 0, 0);
    // The skin's list sorts its rows: each row keeps the number of its link.
    for (size_t index = 0; index < rows.size(); ++index) {
        const LRESULT row = list->SendMessage(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(rows[index].c_str()));
        if (row >= 0)
            list->SendMessage(LB_SETITEMDATA, static_cast<WPARAM>(row), static_cast<LPARAM>(index));
    }
    list->Invalidate();
}

void CTitleNavigationDlg::OnListPick()
{
    nsSkin::CBitmapListBox* list = LinkList();
    if (!list)
        return;
    const LRESULT row = list->SendMessage(LB_GETCURSEL, 0, 0);
    if (row < 0)
        return;
    const LRESULT index = list->SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
    if (index >= 0 && static_cast<size_t>(index) < m_listedLinks.size())
        FollowLink(m_listedLinks[static_cast<size_t>(index)]);
}

LRESULT CTitleNavigationDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND && HIWORD(wParam) == LBN_SELCHANGE) {
        nsSkin::CBitmapListBox* list = LinkList();
        if (list && reinterpret_cast<HWND>(lParam) == list->m_hWnd) {
            const LRESULT result = CSkinDialogInfoEx::WindowProc(message, wParam, lParam);
            OnListPick();
            return result;
        }
    }
    return CSkinDialogInfoEx::WindowProc(message, wParam, lParam);
}
