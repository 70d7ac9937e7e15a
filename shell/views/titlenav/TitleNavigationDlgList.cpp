// The title navigation dialog's list of links: what the page offers, read from the page file
// itself, and the titles already installed with their thumbnails. A pick follows the row's link
// as a click on the page would.
#include "shell/views/titlenav/TitleNavigationDlg.h"

#include <set>

#include "common/Gdi.h"
#include "engine/canvas/FrameCanvasPicture.h"
#include "engine/titles/TemplateStore.h"
#include "shell/views/titlenav/DlgOnlineProfile.h"
#include "shell/views/titlenav/LinkList.h"
#include "skin/BitmapListBox.h"

namespace {

// The thumbnails' box: the templates' 16:9 pictures at a size a row can hold.
constexpr SIZE kThumbBox{80, 45};
constexpr int kRowHeight = 54;

// The title's own picture fitted into the thumbnail box, as a bitmap of its own.
nsWin::CBitmapHandle MakeRowThumbnail(const std::wstring& path)
{
    CFrameCanvas canvas;
    if (path.empty() || !BuildPictureCanvas(path, kThumbBox.cx, kThumbBox.cy, canvas))
        return nsWin::CBitmapHandle();
    nsWin::CBitmapHandle bitmap(::CreateCompatibleBitmap(nsWin::CWindowDC(nullptr), kThumbBox.cx, kThumbBox.cy));
    if (!bitmap.Get())
        return bitmap;
    nsWin::CMemoryDC target(canvas.DC());
    nsWin::CScopedSelect select(target.Get(), bitmap.Get());
    ::BitBlt(target.Get(), 0, 0, kThumbBox.cx, kThumbBox.cy, canvas.DC(), 0, 0, SRCCOPY);
    return bitmap;
}

} // namespace

nsSkin::CBitmapListBox* CTitleNavigationDlg::LinkList() const
{
    return nsTitleNav::FindLinkList(*this);
}

void CTitleNavigationDlg::StyleLinkList()
{
    nsSkin::CBitmapListBox* list = LinkList();
    if (!list || !list->m_hWnd)
        return;
    nsTitleNav::StyleLinkList(*list, m_listFont, kRowHeight);
    list->SetRowPictures(kThumbBox, [this, list](int row) -> HBITMAP {
        const LRESULT index = list->SendMessage(LB_GETITEMDATA, static_cast<WPARAM>(row), 0);
        if (index < 0 || static_cast<size_t>(index) >= m_rowThumbnails.size())
            return nullptr;
        SRowThumbnail& thumbnail = m_rowThumbnails[static_cast<size_t>(index)];
        if (!thumbnail.made) {
            thumbnail.made = true;
            thumbnail.bitmap = MakeRowThumbnail(thumbnail.path);
        }
        return thumbnail.bitmap.Get();
    });
}

void CTitleNavigationDlg::FillLinkList()
{
    m_listedLinks.clear();
    m_rowThumbnails.clear();
    std::vector<std::wstring> rows;
    std::set<int> listed;
    for (const auto& anchor : nsTitleNav::FindPageAnchors(ReadLocalPage(m_targetAddress))) {
        nsTitleNav::SLink link;
        nsTitleNav::ParseLink(anchor.url, link);
        listed.insert(link.id);
        rows.push_back(anchor.text.empty() ? L"Title " + std::to_wstring(link.id) : anchor.text);
        m_listedLinks.push_back(anchor.url);
        m_rowThumbnails.emplace_back();
    }
    // The installed titles need no address: "BtnNext" finds them in the store. They say that they
    // are installed only beside the page's titles, which are not yet.
    const bool besidePageTitles = !rows.empty();
    if (SC_Profile_Templates* store = SC_Profile_Templates::GetInstance()) {
        for (const auto& title : store->titles.titles) {
            if (!listed.insert(title.id).second)
                continue;
            // Named as the Titles page names it: in the user's language.
            std::wstring name = title.description.empty() ? L"Title " + std::to_wstring(title.id) : title.description;
            if (const std::wstring translated = TranslateString(name, L"Templates"); !translated.empty())
                name = translated;
            rows.push_back(name + (besidePageTitles ? L"  (installed)" : L""));
            m_listedLinks.push_back(L"xtp://titleid=" + std::to_wstring(title.id) + L"|installed");
            m_rowThumbnails.push_back({title.thumbPath});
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
