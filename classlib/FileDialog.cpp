// The system's file dialogs with a growing name buffer.
#include "classlib/FileDialog.h"

#include <algorithm>

#include <cderr.h>

#include "common/ChoiceBox.h"
#include "common/DialogPlacement.h"
#include "interfaces/LanguageManager.h"

CFileDialog::CFileDialog(bool open, const std::wstring& defaultExtension, const std::wstring& fileName, DWORD flags,
                         const std::wstring& filter, HWND owner)
    : m_open(open), m_defaultExtension(defaultExtension), m_filter(filter), m_flags(flags), m_owner(owner),
      m_buffer(std::max<size_t>(kInitialBufferCharacters, fileName.size() + 1), L'\0')
{
    std::copy(fileName.begin(), fileName.end(), m_buffer.begin());
}

std::wstring CFileDialog::Shown(const std::wstring& text) const
{
    if (!m_language || text.empty())
        return text;
    std::vector<wchar_t> buffer(std::max<size_t>(text.size() + 1, 520), L'\0');
    std::copy(text.begin(), text.end(), buffer.begin());
    m_language->TranslateText(buffer.data(), nullptr, static_cast<int>(buffer.size()));
    return buffer.data();
}

std::wstring CFileDialog::WithDefaultExtension(const std::wstring& path) const
{
    if (m_open || m_defaultExtension.empty() || path.empty())
        return path;
    const std::wstring ending = L"." + m_defaultExtension;
    if (path.size() >= ending.size() && ::_wcsicmp(path.c_str() + path.size() - ending.size(), ending.c_str()) == 0)
        return path;
    return path + ending;
}

bool CFileDialog::AcceptSaveName(HWND dialog)
{
    if (m_open || !(m_flags & OFN_OVERWRITEPROMPT))
        return true;
    wchar_t chosen[MAX_PATH] = {};
    if (::SendMessageW(dialog, CDM_GETFILEPATH, MAX_PATH, reinterpret_cast<LPARAM>(chosen)) <= 0)
        return true;
    const std::wstring path = WithDefaultExtension(chosen);
    // The dialog asked itself about the name as given; the extension makes it another file.
    if (path == chosen)
        return true;
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return true;
    std::wstring question = Shown(L"The file \"%s\" already exists. Do you want to replace it?");
    if (const size_t at = question.find(L"%s"); at != std::wstring::npos)
        question.replace(at, 2, path);
    wchar_t caption[260] = {};
    ::GetWindowTextW(dialog, caption, 260);
    return ShowChoiceBox(dialog, question, caption, MB_YESNO | MB_ICONWARNING) == IDYES;
}

std::wstring CFileDialog::ShownFilter() const
{
    std::wstring shown;
    size_t at = 0;
    for (bool description = true; at < m_filter.size(); description = !description) {
        size_t end = m_filter.find(L'|', at);
        if (end == std::wstring::npos)
            end = m_filter.size();
        const std::wstring part = m_filter.substr(at, end - at);
        // Descriptions are words; the patterns after them stay as they are.
        shown += (description ? Shown(part) : part) + L'\0';
        at = end + 1;
    }
    return shown;
}

std::vector<std::wstring> CFileDialog::SplitSelection(const wchar_t* buffer, size_t characters)
{
    std::vector<std::wstring> parts;
    size_t at = 0;
    while (at < characters && buffer[at]) {
        const wchar_t* start = buffer + at;
        const size_t length = wcsnlen(start, characters - at);
        parts.emplace_back(start, length);
        at += length + 1;
    }
    if (parts.size() <= 1)
        return parts;
    std::wstring folder = parts.front();
    if (!folder.empty() && folder.back() != L'\\')
        folder += L'\\';
    std::vector<std::wstring> paths;
    for (size_t i = 1; i < parts.size(); ++i)
        paths.push_back(folder + parts[i]);
    return paths;
}

// The dialog tells the room a selection needs (CDM_GETSPEC and CDM_GETFOLDERPATH answer the
// required size when given none); the buffer grows before the user presses OK.
void CFileDialog::GrowFor(HWND dialog, OPENFILENAMEW* state)
{
    const LRESULT spec = ::SendMessageW(dialog, CDM_GETSPEC, 0, 0);
    const LRESULT folder = ::SendMessageW(dialog, CDM_GETFOLDERPATH, 0, 0);
    if (spec < 0 || folder < 0)
        return;
    // Each quoted name becomes a terminated one: the spec's length bounds the names' room.
    const size_t needed = static_cast<size_t>(spec) + static_cast<size_t>(folder) + 2;
    if (needed <= m_buffer.size())
        return;
    m_buffer.assign(needed * 2, L'\0');
    state->lpstrFile = m_buffer.data();
    state->nMaxFile = static_cast<DWORD>(m_buffer.size());
}

namespace {

// Posted to the hook's dialog once the system has laid the dialog out: it grows after it says
// it is done, so it is centred again at its final size.
constexpr UINT kCentreAgain = WM_APP + 0x31;

} // namespace

UINT_PTR CALLBACK CFileDialog::Hook(HWND dialog, UINT message, WPARAM, LPARAM lParam)
{
    if (message == kCentreAgain) {
        nsDialogs::CentreOverOwner(::GetParent(dialog));
        return 0;
    }
    if (message != WM_NOTIFY)
        return 0;
    auto* notice = reinterpret_cast<OFNOTIFYW*>(lParam);
    if (notice && notice->hdr.code == CDN_INITDONE) {
        // The system puts it where it likes (Wine: the screen's corner): over the window it serves.
        nsDialogs::CentreOverOwner(::GetParent(dialog));
        ::PostMessageW(dialog, kCentreAgain, 0, 0);
        return 0;
    }
    if (notice && notice->hdr.code == CDN_FILEOK && notice->lpOFN) {
        auto* self = reinterpret_cast<CFileDialog*>(notice->lpOFN->lCustData);
        if (self && !self->AcceptSaveName(::GetParent(dialog))) {
            ::SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 1);
            return 1;
        }
        return 0;
    }
    if (!notice || notice->hdr.code != CDN_SELCHANGE || !notice->lpOFN)
        return 0;
    auto* self = reinterpret_cast<CFileDialog*>(notice->lpOFN->lCustData);
    if (self)
        self->GrowFor(::GetParent(dialog), notice->lpOFN);
    return 0;
}

INT_PTR CFileDialog::DoModal()
{
    m_paths.clear();
    m_error = 0;
    const std::wstring filter = ShownFilter();
    const std::wstring& title = m_title;
    OPENFILENAMEW state{};
    state.lStructSize = sizeof(state);
    state.hwndOwner = m_owner;
    state.lpstrFilter = filter.empty() ? nullptr : filter.c_str();
    state.nFilterIndex = m_filterIndex;
    state.lpstrFile = m_buffer.data();
    state.nMaxFile = static_cast<DWORD>(m_buffer.size());
    state.lpstrInitialDir = m_initialFolder.empty() ? nullptr : m_initialFolder.c_str();
    state.lpstrTitle = title.empty() ? nullptr : title.c_str();
    // The system would add the extension in its own letter case: it is added here instead.
    state.lpstrDefExt = nullptr;
    state.Flags = m_flags | OFN_EXPLORER | OFN_ENABLEHOOK | OFN_ENABLESIZING;
    state.lCustData = reinterpret_cast<LPARAM>(this);
    state.lpfnHook = Hook;

    // The dialog and the questions it asks open over the window they belong to.
    const CCentredBoxes centred;
    BOOL chosen = m_open ? ::GetOpenFileNameW(&state) : ::GetSaveFileNameW(&state);
    if (!chosen && ::CommDlgExtendedError() == FNERR_BUFFERTOOSMALL) {
        // A selection the growing missed: the dialog wrote the room it needs in the first word;
        // the user is asked again with room for it rather than losing the choice silently.
        const size_t needed = *reinterpret_cast<const WORD*>(m_buffer.data());
        m_buffer.assign(std::max(needed + 1, m_buffer.size() * 2), L'\0');
        state.lpstrFile = m_buffer.data();
        state.nMaxFile = static_cast<DWORD>(m_buffer.size());
        chosen = m_open ? ::GetOpenFileNameW(&state) : ::GetSaveFileNameW(&state);
    }
    if (!chosen) {
        m_error = ::CommDlgExtendedError();
        return IDCANCEL;
    }
    m_filterIndex = state.nFilterIndex;
    m_paths = SplitSelection(state.lpstrFile, state.nMaxFile);
    for (std::wstring& path : m_paths)
        path = WithDefaultExtension(path);
    return IDOK;
}
