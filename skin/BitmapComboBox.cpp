// The skin combo box: list operations, selection, the drop-down and the edit child's events.
#include "skin/BitmapComboBox.h"

#include "skin/InputHistory.h"
#include "skin/SkinDialog.h"

#include <algorithm>
#include <cstdlib>
#include <cwchar>

namespace nsSkin {

namespace {

// The size test comes first, so a text shorter than the prefix is rejected before the comparison.
// Otherwise only the front part is compared: "Beta" starts with "be" because its first two
// characters equal "be" apart from case.
bool StartsWithIgnoringCase(const std::wstring& text, const std::wstring& prefix)
{
    return text.size() >= prefix.size() && EqualsIgnoringCase(text.substr(0, prefix.size()), prefix);
}

} // namespace

CBitmapComboBox::CBitmapComboBox()
{
    m_textFormat = DT_VCENTER | DT_SINGLELINE;
    m_textMargins = RECT{5, 0, 0, 0};
    m_textColors[kNormal] = m_textColors[kOver] = m_textColors[kDown] = RGB(0, 0, 0);
    m_historyPath = GetInputHistoryPath();
}

CBitmapComboBox::~CBitmapComboBox()
{
    // An open popup was given the address of m_dropDown and a pointer to this object or its edit,
    // so it has to close while those still exist.
    CloseOwnPopup();
    if (m_edit && m_edit->m_hWnd)
        m_edit->DestroyWindow();
}

BOOL CBitmapComboBox::Create(const std::wstring&, DWORD style, const RECT& rect, CWnd* parent, UINT id)
{
    // The editable bit belongs to the combo box alone. It is read here and removed before the
    // button is created, so the button never sees it as one of its own styles.
    const bool editable = (style & kEditableStyle) != 0;
    if (!CBitmapBtn::Create(L"", style & ~kEditableStyle, rect, parent, id))
        return FALSE;
    if (editable && !m_edit) {
        RECT client = GetClientRect();
        // The edit leaves a strip of 17 pixels free at the right, where clicks still reach the
        // button and open the drop-down. A client area of 120 by 24 gives an edit from (0, 1) to
        // (103, 21).
        m_editRect = RECT{client.left, client.top + 1, client.right - 17, client.bottom - 3};
        m_edit = std::make_unique<CSearchEdit>();
        if (!m_edit->CreateEx(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | ES_AUTOHSCROLL, m_editRect,
                              m_hWnd, CSearchEdit::kControlId)) {
            // The other methods test m_edit to tell the two kinds apart, so after a failed
            // creation the control simply goes on as a plain combo box.
            m_edit.reset();
        } else {
            // The timer lets OnTimer notice that the edit has moved away from its autocomplete
            // list.
            SetTimer(kPositionTimer, kPositionMilliseconds);
            LoadHistory();
        }
    }
    // Strings may be added before the window exists. The first one is selected here so that the
    // button starts with a caption.
    if (!m_edit && !m_items.empty())
        SetCurSelNoNotify(0);
    return TRUE;
}

bool CBitmapComboBox::LoadHistory()
{
    if (!m_edit)
        return false;
    const bool loaded = LoadInputHistory(m_historyPath, m_items);
    // The old index may point at another entry after a reload, so the selection is dropped whether
    // or not the load succeeded.
    m_selection = -1;
    return loaded;
}

bool CBitmapComboBox::SaveHistory() const
{
    return m_edit && SaveInputHistory(m_historyPath, m_items);
}

// Returns the new count, not the index of the entry: the first string gives 1.
int CBitmapComboBox::AddString(const std::wstring& text)
{
    m_items.push_back(text);
    return static_cast<int>(m_items.size());
}

void CBitmapComboBox::ResetContent()
{
    m_items.clear();
    m_selection = -1;
    // With an edit child the typed text is left alone; only the plain button shows the selected
    // entry as its caption.
    if (m_hWnd && !m_edit) {
        SetWindowText(L"");
        Invalidate(FALSE);
    }
}

void CBitmapComboBox::GetLBText(int index, std::wstring& text) const
{
    if (index == kFreeText)
        text = m_freeText;
    else if (index >= 0 && index < GetCount())
        text = m_items[static_cast<size_t>(index)];
    else
        text.clear();
}

void CBitmapComboBox::ShowSelectionText()
{
    std::wstring text;
    GetLBText(m_selection, text);
    if (m_edit && m_edit->m_hWnd) {
        m_edit->SetWindowText(text);
        const int length = static_cast<int>(text.size());
        // Start and end are both the text length, which puts the caret behind the last character
        // with nothing selected.
        m_edit->SendMessage(EM_SETSEL, static_cast<WPARAM>(length), length);
        m_edit->SendMessage(EM_SCROLLCARET);
    } else if (m_hWnd) {
        SetWindowText(text);
        Invalidate(FALSE);
    }
}

// Takes an index into the whole list or, while the autocomplete list is showing, a row of that
// list. The virtual call is also where the popup-closed message ends up, so a negative index can
// arrive when nothing was picked.
int CBitmapComboBox::SetCurSel(int index, int)
{
    if (m_showingMatches) {
        // A row of the autocomplete list: its entry in the whole list is what gets selected.
        SetCurrentAutocompletePopup(nullptr);
        if (m_edit)
            m_edit->m_popup = nullptr;
        m_showingMatches = FALSE;
        // With entries "alpha", "Beta" and "bee", typing "be" gives the matches "Beta" and "bee",
        // so row 1 becomes index 2. A negative index skips the translation but has still ended the
        // autocomplete state above.
        if (index >= 0) {
            if (index >= static_cast<int>(m_matches.size()))
                return E_INVALIDARG;
            const std::wstring& match = m_matches[static_cast<size_t>(index)];
            const auto found = std::find_if(m_items.begin(), m_items.end(),
                                            [&](const std::wstring& item) { return EqualsIgnoringCase(item, match); });
            if (found == m_items.end())
                return E_INVALIDARG;
            index = static_cast<int>(found - m_items.begin());
        }
    }
    // Free text has no entry in the list, so it is accepted before the range test and the shown
    // text stays as typed.
    if (index == kFreeText) {
        m_selection = kFreeText;
        return 0;
    }
    // This test precedes the range test: -1 while nothing is selected returns 1, not E_INVALIDARG.
    if (index == m_selection)
        return 1;
    if (index < 0 || index >= GetCount())
        return E_INVALIDARG;
    m_selection = index;
    ShowSelectionText();
    return 0;
}

// Returns the index, or -1 for a bad one, which leaves the selection unchanged. With an edit child
// only the index changes, not the edit's text.
int CBitmapComboBox::SetCurSelNoNotify(int index)
{
    if (index < 0 || index >= GetCount())
        return -1;
    m_selection = index;
    if (!m_edit && m_hWnd) {
        SetWindowText(m_items[static_cast<size_t>(index)]);
        Invalidate(FALSE);
    }
    return index;
}

// The comparison respects case, unlike the autocomplete search, and the first of several equal
// entries wins.
int CBitmapComboBox::FindStringExact(int start, const std::wstring& text) const
{
    if (start < 0)
        return -1;
    for (int i = start; i < GetCount(); ++i)
        if (m_items[static_cast<size_t>(i)] == text)
            return i;
    return -1;
}

int CBitmapComboBox::SelectString(int start, const std::wstring& text)
{
    const int found = FindStringExact(start, text);
    if (found >= 0)
        SetCurSelNoNotify(found);
    return found;
}

void CBitmapComboBox::SetColors(COLORREF text, COLORREF itemText, COLORREF background, COLORREF hotText,
                                COLORREF hotBackground, COLORREF border)
{
    // The disabled colour is left as it was.
    m_textColors[kNormal] = m_textColors[kOver] = m_textColors[kDown] = text;
    m_popupColors = SListPopupColors{itemText, background, hotText, hotBackground, border};
    if (m_hWnd)
        Invalidate(FALSE);
}

void CBitmapComboBox::SetEditRect(int left, int top, int right, int bottom)
{
    if (!m_edit || !m_edit->m_hWnd)
        return;
    m_editRect = RECT{left, top, right, bottom};
    m_edit->MoveWindow(m_editRect, TRUE);
}

void CBitmapComboBox::SetEditFont(HFONT font)
{
    if (m_edit && m_edit->m_hWnd)
        m_edit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

HWND CBitmapComboBox::GetOpenPopup() const
{
    // A stored handle can outlast its popup, so it counts only while FindListPopup still knows it.
    if (FindListPopup(m_dropDown))
        return m_dropDown;
    if (m_edit && FindListPopup(m_edit->m_popup))
        return m_edit->m_popup;
    return nullptr;
}

void CBitmapComboBox::CloseOwnPopup()
{
    // A popup that is already closing is left to finish, but its handle is forgotten in either
    // case.
    if (CSkinListPopup* popup = FindListPopup(m_dropDown); popup && !popup->IsClosing())
        popup->CloseSilently();
    m_dropDown = nullptr;
    if (m_edit) {
        if (CSkinListPopup* popup = FindListPopup(m_edit->m_popup); popup && !popup->IsClosing())
            popup->CloseSilently();
        m_edit->m_popup = nullptr;
    }
    m_showingMatches = FALSE;
}

void CBitmapComboBox::ShowDropDown()
{
    // The reload comes before the empty test, so the decision to open rests on the current
    // history. It also resets the selection to -1.
    if (m_edit)
        LoadHistory();
    if (m_items.empty() || !m_hWnd)
        return;
    CloseOwnPopup();
    // The rows are now those of m_items, so SetCurSel must not look them up in m_matches.
    m_showingMatches = FALSE;
    CSkinListPopup::Open(GetWindowRect(), m_items, 0, this, m_layeredPopup, m_popupColors, FALSE, &m_dropDown);
}

void CBitmapComboBox::OnLButtonUp(UINT flags, POINT point)
{
    // The button's own release first: it gives up the mouse, which the popup then takes.
    CBitmapBtn::OnLButtonUp(flags, point);
    const RECT client = GetClientRect();
    // A press that is dragged off the button and released outside opens nothing.
    if (PtInRect(&client, point))
        ShowDropDown();
}

BOOL CBitmapComboBox::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_edit && reinterpret_cast<HWND>(lParam) == m_edit->m_hWnd) {
        switch (HIWORD(wParam)) {
        case EN_CHANGE:
            OnEditChange();
            return TRUE;
        case EN_SETFOCUS:
            OnEditSetFocus();
            return TRUE;
        case EN_KILLFOCUS:
            OnEditKillFocus();
            return TRUE;
        default:
            break;
        }
    }
    return CBitmapBtn::OnCommand(wParam, lParam);
}

void CBitmapComboBox::OnEditChange()
{
    const std::wstring text = m_edit->GetWindowText();
    // A change of case alone, such as "be" to "BE", keeps the present matches and their popup.
    if (text.empty() || EqualsIgnoringCase(text, m_lastTyped))
        return;
    m_lastTyped = text;
    m_matches.clear();
    // Only longer entries qualify, so the text itself is not offered as its own completion. For
    // "be" the entries "be", "Beta" and "alpha" leave just "Beta".
    for (const std::wstring& item : m_items)
        if (item.size() > text.size() && StartsWithIgnoringCase(item, text))
            m_matches.push_back(item);
    // The old popup shows rows of the previous matches, so it goes before a new one opens.
    if (CSkinListPopup* popup = FindListPopup(m_edit->m_popup); popup && !popup->IsClosing())
        popup->CloseSilently();
    m_edit->m_popup = nullptr;
    if (m_matches.empty()) {
        m_showingMatches = FALSE;
        return;
    }
    HWND opened = nullptr;
    if (CSkinListPopup::Open(m_edit->GetWindowRect(), m_matches, 0, m_edit.get(), m_layeredPopup, m_popupColors, TRUE,
                             &opened)) {
        SetCurrentAutocompletePopup(opened);
        m_edit->m_popup = opened;
        // From here on SetCurSel reads an index as a row of m_matches.
        m_showingMatches = TRUE;
    }
    ::SetFocus(m_edit->m_hWnd);
}

void CBitmapComboBox::OnEditSetFocus()
{
    LoadHistory();
    // Forgetting the last text lets the next change search again, even when it produces the same
    // text as before.
    m_lastTyped.clear();
}

void CBitmapComboBox::OnEditKillFocus()
{
    const HWND target = m_edit->m_focusTarget;
    m_freeText.clear();
    const std::wstring text = m_edit->GetWindowText();
    if (text.empty()) {
        m_selection = -1;
    } else {
        // An exact entry becomes the selection. Any other text is kept in m_freeText under the
        // index -10, where GetLBText finds it.
        const int found = FindStringExact(0, text);
        if (found >= 0) {
            m_selection = found;
        } else {
            m_freeText = text;
            m_selection = kFreeText;
        }
    }
    // The handle is copied because m_popup may be cleared below, while the last test still needs
    // it.
    const HWND popup = m_edit->m_popup;
    // When the focus goes to the list itself, the list stays open so that a row can still be
    // picked.
    if (FindListPopup(popup) && target != popup && target != m_edit->m_hWnd) {
        if (CSkinListPopup* open = FindListPopup(popup); open && !open->IsClosing())
            open->CloseSilently();
        m_edit->m_popup = nullptr;
        m_showingMatches = FALSE;
    }
    // This reaches SetCurSel through WindowProc. It is held back while the focus stays within the
    // edit and its list, since the choice is not finished then.
    if (target != m_edit->m_hWnd && (!popup || target != popup))
        SendMessage(kPopupClosedMessage, static_cast<WPARAM>(m_selection), 0);
}

LRESULT CBitmapComboBox::OnEnter()
{
    if (!m_edit)
        return E_POINTER;
    const std::wstring text = m_edit->GetWindowText();
    if (text.empty()) {
        m_selection = -1;
    } else {
        const int found = FindStringExact(0, text);
        if (found >= 0) {
            m_selection = found;
        } else {
            // The newest entry goes first and is written at once, so a reload keeps it.
            AddInputHistoryEntry(m_items, text);
            m_selection = 0;
            SaveHistory();
        }
    }
    // The list closes before the text is reported, so the receiver of the message finds no
    // autocomplete popup left open.
    if (CSkinListPopup* popup = FindListPopup(m_edit->m_popup); popup && !popup->IsClosing())
        popup->CloseSilently();
    m_edit->m_popup = nullptr;
    m_showingMatches = FALSE;
    // SendMessage returns only after the message is handled, so the pointer to the local text
    // stays valid throughout; a receiver that needs it longer must copy it.
    return SendMessage(kComboTextMessage, static_cast<WPARAM>(m_selection), reinterpret_cast<LPARAM>(text.c_str()));
}

void CBitmapComboBox::OnTimer(UINT_PTR id)
{
    // Other timer ids belong to the button base.
    if (id != kPositionTimer) {
        CBitmapBtn::OnTimer(id);
        return;
    }
    if (!m_edit || !m_edit->m_popup)
        return;
    CSkinListPopup* popup = FindListPopup(m_edit->m_popup);
    if (!popup || popup->IsClosing()) {
        m_edit->m_popup = nullptr;
        return;
    }
    const RECT edit = m_edit->GetWindowRect();
    const RECT list = popup->GetWindowRect();
    // The list should sit directly under the edit, with left edges aligned, in screen coordinates.
    // With the edit's bottom at 300, a list top at 305 is tolerated and 306 closes the list, for
    // instance after the dialog was moved.
    if (std::abs(edit.bottom - list.top) > 5 || std::abs(edit.left - list.left) > 5) {
        popup->CloseSilently();
        m_edit->m_popup = nullptr;
        m_showingMatches = FALSE;
    }
}

BOOL CBitmapComboBox::OnSetCursor(HWND window, UINT hitTest, UINT message)
{
    // Windows offers the edit's WM_SETCURSOR to the parent first. Returning TRUE ends it there, so
    // the I-beam is not replaced.
    if (m_edit && window == m_edit->m_hWnd) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_IBEAM));
        return TRUE;
    }
    return CBitmapBtn::OnSetCursor(window, hitTest, message);
}

void CBitmapComboBox::OnDestroy()
{
    // Popup and timer go first, while the window they refer to still exists.
    CloseOwnPopup();
    KillTimer(kPositionTimer);
    if (m_edit)
        SaveHistory();
    CBitmapBtn::OnDestroy();
}

LRESULT CBitmapComboBox::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case kPopupClosedMessage:
        // The handle is dropped only once the popup is really gone.
        if (!FindListPopup(m_dropDown))
            m_dropDown = nullptr;
        return SetCurSel(static_cast<int>(wParam), static_cast<int>(lParam));
    case kComboEnterMessage:
        return OnEnter();
    // The standard combo-box queries, so that code written for system combo boxes reads this one.
    case CB_GETCURSEL:
        return m_selection;
    case CB_GETCOUNT:
        return GetCount();
    case CB_GETLBTEXTLEN:
    case CB_GETLBTEXT: {
        const int index = static_cast<int>(wParam);
        // The free-text index is let through, so a caller can pass the result of CB_GETCURSEL
        // straight on.
        if (index != kFreeText && (index < 0 || index >= GetCount()))
            return CB_ERR;
        std::wstring text;
        GetLBText(index, text);
        if (message == CB_GETLBTEXT && lParam)
            wcscpy(reinterpret_cast<wchar_t*>(lParam), text.c_str());
        return static_cast<LRESULT>(text.size());
    }
    case CB_ADDSTRING:
        // AddString returns the count, while the system message promises a zero-based index: a
        // third string gives 3 and is reported as 2.
        return lParam ? AddString(reinterpret_cast<const wchar_t*>(lParam)) - 1 : CB_ERR;
    case CB_RESETCONTENT:
        ResetContent();
        return CB_OKAY;
    case CB_SETCURSEL:
        return SetCurSelNoNotify(static_cast<int>(wParam));
    case CB_FINDSTRINGEXACT:
        // System callers pass -1 to search from the top, which FindStringExact would reject, so
        // negative starts become 0.
        return lParam ? FindStringExact(std::max(0, static_cast<int>(wParam)), reinterpret_cast<const wchar_t*>(lParam))
                      : CB_ERR;
    case kComboTextMessage: {
        const auto* text = reinterpret_cast<const wchar_t*>(lParam);
        OnTextEntered(static_cast<int>(wParam), text ? text : L"");
        return 0;
    }
    default:
        return CBitmapBtn::WindowProc(message, wParam, lParam);
    }
}

} // namespace nsSkin
