// The skinned dialog base: creation, the command bridge, host and view messages, lookup.
#include "shell/dialogs/SkinDialogEx.h"

#include <algorithm>

#include "classlib/UITask.h"
#include "common/CaseFold.h"
#include "common/DialogPlacement.h"
#include "interfaces/SkinScrollBar.h"
#include "skin/SkinButton.h"
#include "skin/SkinLabel.h"
#include "skin/SkinProgress.h"
#include "skin/SkinSlider.h"

namespace {

// The first entry with the name wins. An entry without a window object, or whose window has no
// handle, is passed over, so the result can take window calls at once. The pointer is borrowed:
// the entry keeps ownership.
template <class Entries>
CWnd* FindIn(const Entries& entries, const std::wstring& name)
{
    for (const auto& entry : entries)
        if (entry->window && entry->window->m_hWnd && nsWin::EqualsNoCase(entry->name, name))
            return entry->window.get();
    return nullptr;
}

} // namespace

CSkinDialogEx::CSkinDialogEx() : m_anchoring(true) {}

CSkinDialogEx::CSkinDialogEx(UINT templateId) : nsSkin::CSkinDialog(templateId), m_anchoring(false) {}

// The window goes here rather than in a base destructor, because by then OnDestroy would no longer
// reach this class and the hosted views and factory registration would stay behind.
CSkinDialogEx::~CSkinDialogEx()
{
    if (m_hWnd)
        DestroyWindow();
}

BOOL CSkinDialogEx::Create(UINT templateId)
{
    return CDialog::Create(templateId, nullptr);
}

// Creates the dialog as a page inside parent and fails with FALSE unless parent is a live window.
// The third argument is ignored here; a derived class can override the method to read it.
BOOL CSkinDialogEx::CreateChild(const RECT* rect, CWnd* parent, const wchar_t*, UINT templateId)
{
    if (!parent || !::IsWindow(parent->m_hWnd))
        return FALSE;
    // The margins pin the left and top edges and keep the distance to the host's right and bottom
    // edges. A page at {10, 20, 210, 120} in a host of 800 by 600 stores {10, 20, 590, 480}; when
    // the host grows to 1000 by 700, OnHostMessage moves the page to {10, 20, 410, 220}. Both
    // places measure the host with GetWindowRect, so they must change together.
    if (rect) {
        RECT window{};
        ::GetWindowRect(parent->m_hWnd, &window);
        m_anchorMargins = RECT{rect->left, rect->top, (window.right - window.left) - rect->right,
                               (window.bottom - window.top) - rect->bottom};
    }
    return CDialog::Create(templateId, parent);
}

BOOL CSkinDialogEx::OnInitDialog()
{
    nsSkin::CSkinDialog::OnInitDialog();
    ModifyStyle(0, WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    // LoadSkin comes before the two Ex loaders, which look controls up by name and skip those
    // without a window. Centring comes last because LoadSkin may resize the window to InitSize.
    LoadSkin(m_name);
    if (m_block.language)
        m_block.language->TranslateWindow(m_hWnd, m_name.c_str());
    LoadButtonsEx();
    LoadProgressInfoEx();
    if (m_centredOverOwner)
        nsDialogs::CentreOverOwner(m_hWnd);
    return TRUE;
}

// Control events: word 0 is always this dialog's window.
HRESULT CSkinDialogEx::ExecuteCommand(const std::wstring& name, int kind, SCommandParam& param)
{
    // Without a command table every event that ends here fails quietly. Word 0 is overwritten, so
    // callers fill only the other words.
    if (!m_block.executive)
        return E_FAIL;
    param.words[0] = reinterpret_cast<INT_PTR>(GetHwnd());
    return m_block.executive->Execute(name.c_str(), kind, &param);
}

bool CSkinDialogEx::HasCommandRow(const std::wstring& name) const
{
    return m_block.executive && m_block.executive->FindIndex(name.c_str()) >= 0;
}

// A click is offered in turn to ProcessCommand, to the page owner and last to the command table;
// the first taker ends it. Without a table nobody is asked, not even ProcessCommand. Words 1 and 2
// carry the cursor in screen coordinates, read when the click is handled.
void CSkinDialogEx::OnButtonClicked(const std::wstring& name)
{
    if (!m_block.executive || ProcessCommand(name) || (m_pageOwner && m_pageOwner->OnPageButton(name)))
        return;
    POINT cursor{};
    ::GetCursorPos(&cursor);
    SCommandParam param;
    param.words[1] = cursor.x;
    param.words[2] = cursor.y;
    ExecuteCommand(name, kCommandClick, param);
}

void CSkinDialogEx::OnSliderChanged(const std::wstring& name, int code, int position)
{
    // The hook comes first, so a derived class can keep a slider from the command table by
    // returning TRUE.
    if (!m_block.executive || OnSliderHook(name, code, position))
        return;
    const int kind = code == 8 ? kCommandSliderRelease : code == 4 ? kCommandSliderDrag : kCommandSliderScroll;
    SCommandParam param;
    param.words[3] = position;
    ExecuteCommand(name, kind, param);
}

void CSkinDialogEx::OnProgressChanged(const std::wstring& name, int position)
{
    SCommandParam param;
    param.words[3] = position;
    ExecuteCommand(name, kCommandClick, param);
}

void CSkinDialogEx::OnComboSelChanged(const std::wstring& name, int selection, const std::wstring& text)
{
    if (!m_block.executive || (m_pageOwner && m_pageOwner->OnPageComboChanged(name, selection)))
        return;
    SCommandParam param;
    param.words[3] = selection;
    // The word borrows the text's buffer, so a command that needs the text after it returns has to
    // copy it.
    param.words[4] = reinterpret_cast<INT_PTR>(text.c_str());
    ExecuteCommand(name, kCommandClick, param);
}

void CSkinDialogEx::OnTextChanged(const std::wstring& name, const std::wstring& text)
{
    // An edit's text travels in word 3, where a slider puts its position and a combo its
    // selection; a combo's text is in word 4. A command therefore has to know which sort of
    // control bears its name.
    SCommandParam param;
    param.words[3] = reinterpret_cast<INT_PTR>(text.c_str());
    param.words[5] = 13;
    ExecuteCommand(name, kCommandClick, param);
}

void CSkinDialogEx::OnLButtonUp(UINT flags, POINT point)
{
    // A click on the dialog's own surface runs the command named after the dialog.
    SCommandParam param;
    ExecuteCommand(m_name, kCommandClick, param);
    nsSkin::CSkinDialog::OnLButtonUp(flags, point);
}

BOOL CSkinDialogEx::OnSliderHook(const std::wstring&, int, int)
{
    return FALSE;
}

// Takes names of the form "target.action", where the target is "this" or this dialog's name,
// ignoring case. In a dialog named "Main", "main.hide" hides it, while "Other.hide" returns FALSE
// and so goes on to the page owner and the command table. The split is at the first dot, so
// "this.a.b" looks for the action "a.b", finds none and is not handled.
BOOL CSkinDialogEx::ProcessCommand(const std::wstring& name)
{
    const size_t dot = name.find(L'.');
    if (name.empty() || dot == std::wstring::npos)
        return FALSE;
    const std::wstring target = name.substr(0, dot);
    const std::wstring action = name.substr(dot + 1);
    if (!nsWin::EqualsNoCase(target, L"this") && !nsWin::EqualsNoCase(target, m_name))
        return FALSE;
    int shown = SW_SHOW;
    if (nsWin::EqualsNoCase(action, L"show")) {
        ShowWindow(SW_SHOW);
        ::SetForegroundWindow(m_hWnd);
    } else if (nsWin::EqualsNoCase(action, L"showhide")) {
        if (IsWindowVisible()) {
            shown = SW_HIDE;
            ShowWindow(SW_HIDE);
        } else {
            ShowWindow(SW_SHOW);
            ::SetForegroundWindow(m_hWnd);
        }
    } else if (nsWin::EqualsNoCase(action, L"Hide")) {
        shown = SW_HIDE;
        ShowWindow(SW_HIDE);
    } else if (nsWin::EqualsNoCase(action, L"Minimize")) {
        shown = SW_MINIMIZE;
        ShowWindow(SW_MINIMIZE);
    } else {
        return FALSE;
    }
    // The table hears of the change after it has been made: word 3 holds the SW_ code and word 4
    // borrows the dialog's name. This call bypasses ExecuteCommand, so word 0 is not filled with
    // the window here.
    if (m_block.executive) {
        SCommandParam param;
        param.words[3] = shown;
        param.words[4] = reinterpret_cast<INT_PTR>(m_name.c_str());
        m_block.executive->Execute(L"ProcessWindowShowHide", kCommandClick, &param);
    }
    return TRUE;
}

LRESULT CSkinDialogEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Copies: a view may remove itself while it hears the message.
    const std::vector<IMorviAppModuleView*> views = m_appViews;
    // Hosted views hear each message first, then the listeners, then the dialog itself. Their
    // results are dropped, so none of them can swallow a message here. A view that is also a
    // listener hears it twice.
    for (IMorviAppModuleView* view : views)
        view->OnHostMessage(m_hWnd, message, wParam, lParam);
    const std::vector<IMorviAppModuleView*> listeners = m_listeners;
    for (IMorviAppModuleView* listener : listeners)
        if (listener)
            listener->OnHostMessage(m_hWnd, message, wParam, lParam);

    // Lets other code run a command by sending a message: wParam is the message that stands for
    // the kind of event, lParam points to the command's name. The name is read while the message
    // is handled, so it must stay valid until then. An unknown wParam or a null name runs nothing
    // and still returns 0. The command receives a null parameter block, unlike those that come
    // from controls.
    if (message == WM_EXECUTE_COMMAND) {
        if (!m_block.executive)
            return E_FAIL;
        const auto* name = reinterpret_cast<const wchar_t*>(lParam);
        int kind = -1;
        if (wParam == WM_ACTIVATE || wParam == WM_LBUTTONUP)
            kind = kCommandClick;
        else if (wParam == WM_CONTEXTMENU)
            kind = kCommandContextMenu;
        else if (wParam == WM_OUTSIDE_REQUEST)
            kind = kCommandOutsideRequest;
        if (kind >= 0 && name)
            m_block.executive->Execute(name, kind, nullptr);
        return 0;
    }
    // The scroll-bar library sees notifications before the skin does; a result other than zero
    // ends the handling.
    if (message == WM_NOTIFY)
        if (const LRESULT taken = SkinSB_ParentWndProc(m_hWnd, message, wParam, lParam))
            return taken;
    return nsSkin::CSkinDialog::WindowProc(message, wParam, lParam);
}

BOOL CSkinDialogEx::PreTranslateMessage(MSG* msg)
{
    // Only listeners are asked, and only the exact result 1 swallows the message. A page of this
    // class answers the notice with its own PreTranslateMessage, so keys pass down through nested
    // pages that are registered as listeners.
    const std::vector<IMorviAppModuleView*> listeners = m_listeners;
    for (IMorviAppModuleView* listener : listeners)
        if (listener && listener->OnHostMessage(m_hWnd, WM_PRETRANSLATE_NOTICE, 0, reinterpret_cast<LPARAM>(msg)) == 1)
            return TRUE;
    return nsSkin::CSkinDialog::PreTranslateMessage(msg);
}

void CSkinDialogEx::OnSize(UINT type, int cx, int cy)
{
    nsSkin::CSkinDialog::OnSize(type, cx, cy);
    // A minimised window has nothing to repaint. In other cases the window and its children are
    // erased and painted before this returns.
    if (type == SIZE_MINIMIZED)
        return;
    ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_ALLCHILDREN);
}

void CSkinDialogEx::OnGetMinMaxInfo(MINMAXINFO* info)
{
    if (info && GetWindowType() == 0) {
        const nsSkin::CSkinFrame& frame = GetFrame();
        const auto across = [&](nsSkin::ESkinEdge edge) {
            const auto& e = frame.Edge(edge);
            return e.first + e.centre + e.last;
        };
        const int topThick = frame.Top();
        const int bottomThick = frame.Bottom();
        // Each edge's length is the sum of its two end pieces and its centre, and the longer of
        // two opposite edges decides: 20+1+20 above and 15+1+15 below give 41. A sum of zero sets
        // no minimum in that direction here.
        const int width = std::max(across(nsSkin::ESkinEdge::Top), across(nsSkin::ESkinEdge::Bottom));
        const int height = std::max(across(nsSkin::ESkinEdge::Left), across(nsSkin::ESkinEdge::Right));
        if (width > 0)
            info->ptMinTrackSize.x = width + topThick + bottomThick;
        if (height > 0)
            info->ptMinTrackSize.y = height + topThick + bottomThick;
    }
    nsSkin::CSkinDialog::OnGetMinMaxInfo(info);
}

void CSkinDialogEx::OnDestroy()
{
    if (m_block.factory)
        m_block.factory->RemoveListener(this);
    // The records are keyed by window handle, and Windows may reuse a handle. A record left over
    // would make LoadButtonsEx skip the bitmap of a new control.
    m_buttonEx.clear();
    DestroyAppViews();
    nsSkin::CSkinDialog::OnDestroy();
}

// The dialog in its role as a page: it follows its host's size and passes on the host's
// pre-translated messages. It ignores everything until its own window exists.
LRESULT CSkinDialogEx::OnHostMessage(HWND host, UINT message, WPARAM, LPARAM lParam)
{
    if (!m_hWnd)
        return 0;
    if (message == WM_SIZE && GetWindowType() != 1 && m_anchoring && host) {
        RECT window{};
        ::GetWindowRect(host, &window);
        const int width = window.right - window.left;
        const int height = window.bottom - window.top;
        MoveWindow(RECT{m_anchorMargins.left, m_anchorMargins.top, width - m_anchorMargins.right,
                        height - m_anchorMargins.bottom});
        Invalidate();
        return 0;
    }
    if (message == WM_PRETRANSLATE_NOTICE)
        return PreTranslateMessage(reinterpret_cast<MSG*>(lParam));
    return 0;
}

void CSkinDialogEx::OnNotify(IMorviAppModuleView*, LPARAM argument)
{
    // The argument is either this notice or a pointer to control names, so the notice has to be
    // ruled out before the cast.
    if (argument == WM_RESKIN_NOTICE) {
        ReloadSkin(m_name);
        return;
    }
    UpdateUI(reinterpret_cast<const wchar_t*>(argument));
}

HRESULT CSkinDialogEx::GetName(wchar_t* buffer, int size)
{
    if (!buffer)
        return E_POINTER;
    if (size <= 0)
        return E_INVALIDARG;
    // A name that does not fit is cut, and the result is still S_OK: "Storyboard" into a buffer of
    // 5 gives "Stor" and the terminator.
    const size_t count = std::min(m_name.size(), static_cast<size_t>(size - 1));
    std::copy_n(m_name.c_str(), count, buffer);
    buffer[count] = L'\0';
    return S_OK;
}

void CSkinDialogEx::DestroyInSteps(CUITaskQueue& queue)
{
    if (!m_hWnd)
        return;
    // The object is found again by its window: one destroyed meanwhile took its window along.
    const HWND window = m_hWnd;
    // Each step posts the next, so three views take four tasks, the last for the window. The task
    // holds the queue by reference, so the queue must outlive it.
    const bool posted = queue.Post([window, &queue] {
        if (auto* dialog = dynamic_cast<CSkinDialogEx*>(CWnd::FromHandlePermanent(window)))
            dialog->DestroyStep(queue);
    });
    // If the queue refuses the task, the window goes at once, and OnDestroy clears the views that
    // are left.
    if (!posted)
        DestroyWindow();
}

void CSkinDialogEx::DestroyStep(CUITaskQueue& queue)
{
    if (m_appViews.empty()) {
        DestroyWindow();
        return;
    }
    // The view leaves both lists before it is destroyed, so that no message is forwarded to it and
    // DestroyAppViews cannot destroy it a second time.
    IMorviAppModuleView* view = m_appViews.back();
    m_appViews.pop_back();
    RemoveMessageListener(view);
    if (m_block.factory)
        m_block.factory->DestroyView(view);
    else
        view->Destroy();
    DestroyInSteps(queue);
}

// The object deletes itself, so it must have been made with new and must not be touched after the
// call. The window goes first, while overrides of derived classes still work.
HRESULT CSkinDialogEx::Destroy()
{
    if (m_hWnd)
        DestroyWindow();
    delete this;
    return 0;
}

// When controls of different kinds share a name, the order below decides: a button hides a label,
// and a combo box is found last.
CWnd* CSkinDialogEx::FindControl(const std::wstring& name) const
{
    if (CWnd* found = FindIn(GetButtons(), name))
        return found;
    if (CWnd* found = FindIn(GetLabels(), name))
        return found;
    if (CWnd* found = FindIn(GetEdits(), name))
        return found;
    if (CWnd* found = FindIn(GetProgressBars(), name))
        return found;
    if (CWnd* found = FindIn(GetSliders(), name))
        return found;
    return FindIn(GetComboBoxes(), name);
}

// Null means either that no button has the name or that the one found is of another class.
nsSkin::CSkinButton* CSkinDialogEx::FindButton(const std::wstring& name) const
{
    return dynamic_cast<nsSkin::CSkinButton*>(FindIn(GetButtons(), name));
}

nsSkin::CSkinSlider* CSkinDialogEx::FindSlider(const std::wstring& name) const
{
    return dynamic_cast<nsSkin::CSkinSlider*>(FindIn(GetSliders(), name));
}

nsSkin::CSkinProgress* CSkinDialogEx::FindProgress(const std::wstring& name) const
{
    return dynamic_cast<nsSkin::CSkinProgress*>(FindIn(GetProgressBars(), name));
}

CWnd* CSkinDialogEx::FindEdit(const std::wstring& name) const
{
    return FindIn(GetEdits(), name);
}

CWnd* CSkinDialogEx::FindComboBox(const std::wstring& name) const
{
    return FindIn(GetComboBoxes(), name);
}

void CSkinDialogEx::AddMessageListener(IMorviAppModuleView* view)
{
    // Null and repeated views are refused, so one call of RemoveMessageListener undoes several of
    // this.
    if (view && std::find(m_listeners.begin(), m_listeners.end(), view) == m_listeners.end())
        m_listeners.push_back(view);
}

void CSkinDialogEx::RemoveMessageListener(IMorviAppModuleView* view)
{
    m_listeners.erase(std::remove(m_listeners.begin(), m_listeners.end(), view), m_listeners.end());
}

std::wstring CSkinDialogEx::TranslateString(const std::wstring& text, const wchar_t* section)
{
    // Without a language interface the result is empty, not the original text, so callers check
    // for one first.
    if (!m_block.language || text.empty())
        return std::wstring();
    // The translation is written over the source and may be longer, hence at least 2048
    // characters; a text of 3000 gets 3001. The vector starts as zeros, which ends the copied
    // text.
    std::vector<wchar_t> buffer(std::max<size_t>(text.size() + 1, 2048));
    std::copy(text.begin(), text.end(), buffer.begin());
    Translate(buffer.data(), static_cast<int>(buffer.size()), section);
    return buffer.data();
}

wchar_t* CSkinDialogEx::Translate(wchar_t* buffer, int capacity, const wchar_t* section)
{
    if (m_block.language && buffer)
        m_block.language->TranslateText(buffer, section ? section : m_name.c_str(), capacity);
    return buffer;
}

void CSkinDialogEx::TranslateText(std::wstring& text, int)
{
    // Unlike TranslateString, this leaves the text as it is when there is no language interface.
    if (!m_block.language || text.empty())
        return;
    text = TranslateString(text, nullptr);
}

int CSkinDialogEx::ShowMessageBox(const wchar_t* text, UINT type)
{
    return ShowChoiceBox(text, type, {});
}

int CSkinDialogEx::ShowChoiceBox(const wchar_t* text, UINT type, const std::vector<SChoiceButton>& buttons)
{
    // No text means no box, and 0 is not the id of any button.
    if (!text || !*text)
        return 0;
    wchar_t caption[260] = {};
    if (m_block.settings)
        m_block.settings->GetString(L"AppName", caption, 260, 0);
    const std::wstring shownText = m_block.language ? TranslateString(text, nullptr) : std::wstring(text);
    const std::wstring shownCaption = m_block.language && caption[0] ? TranslateString(caption, nullptr) : caption;
    std::vector<SChoiceButton> shownButtons = buttons;
    for (SChoiceButton& button : shownButtons) {
        // An empty translation keeps the caller's text, so a button never loses its caption for
        // want of one.
        const std::wstring translated = m_block.language ? TranslateString(button.text, nullptr) : std::wstring();
        if (!translated.empty())
            button.text = translated;
    }
    // The leading :: picks the free function; without it the name would resolve to this member.
    return ::ShowChoiceBox(m_hWnd, shownText, shownCaption, type, shownButtons);
}
