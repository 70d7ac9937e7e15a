// The skinned dialog base: choosing the skin file, loading the skin with the shell's extra
// sections (InitSize, APPVIEWS, BUTTONSEX, PROGRESSINFOEX) and re-skinning.
#include "shell/dialogs/SkinDialogEx.h"

#include <algorithm>
#include <fstream>

#include "common/CaseFold.h"
#include "common/FileSystem.h"
#include "common/Helpers.h"
#include "common/Path.h"
#include "common/StringConv.h"
#include "interfaces/SkinScrollBar.h"
#include "skin/SkinButton.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinLabel.h"
#include "skin/SkinProgress.h"
#include "skin/SkinState.h"
#include "skin/SkinValues.h"

namespace {

// Text made only of blanks gives an empty string; that case leaves early because there is no last
// character to count to.
std::wstring Trim(const std::wstring& text)
{
    const size_t first = text.find_first_not_of(L" \t\r\n");
    if (first == std::wstring::npos)
        return std::wstring();
    const size_t last = text.find_last_not_of(L" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Returns -1 for anything but a hexadecimal digit, which is how ParseHexColor notices the end of
// the number.
int HexDigit(wchar_t c)
{
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    return -1;
}

} // namespace

// The first pair lands in the lowest byte, as COLORREF wants red there: "0xFF8000" gives
// 0x000080FF. Reading stops after four pairs or at the first character that is no digit, and empty
// text gives 0, which is black.
COLORREF ParseHexColor(const std::wstring& text)
{
    size_t at = 0;
    if (text.size() >= 2 && text[0] == L'0' && (text[1] == L'x' || text[1] == L'X'))
        at = 2;
    DWORD value = 0;
    for (int byte = 0; byte < 4 && at < text.size(); ++byte) {
        const int high = HexDigit(text[at++]);
        if (high < 0)
            break;
        // A lone digit counts as the high half, so "F" gives 0xF0. A character that is no digit in
        // the second place is not consumed; the next round meets it and stops.
        int pair = high << 4;
        if (at < text.size()) {
            const int low = HexDigit(text[at]);
            if (low >= 0) {
                pair |= low;
                ++at;
            }
        }
        value |= static_cast<DWORD>(pair) << (8 * byte);
    }
    return value;
}

// Looks for the line "number=file" whose decimal number is the current language's LCID, for
// instance "1033=english.ini" for US English. The first match wins. The result is empty when there
// is no language interface, no readable file or no match.
std::wstring CSkinDialogEx::GetLanguageSkinFile(const std::wstring& associationFile)
{
    if (!m_block.language)
        return std::wstring();
    LCID language = 0;
    m_block.language->GetCurrentLanguage(&language, 0);
    std::ifstream file(nsWin::WideToAnsi(associationFile));
    std::string line;
    while (std::getline(file, line)) {
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        if (std::strtoul(line.substr(0, equals).c_str(), nullptr, 10) != language)
            continue;
        std::string name = line.substr(equals + 1);
        // A carriage return left at the end would become part of the file name. Other blanks are
        // kept, so the file must not have any around the name.
        if (!name.empty() && name.back() == '\r')
            name.pop_back();
        return nsWin::AnsiToWide(name);
    }
    return std::wstring();
}

std::wstring CSkinDialogEx::GetSkinFilePath()
{
    wchar_t folder[MAX_PATH] = {};
    const std::wstring programFolder = GetModuleFolder();
    if (m_block.settings) {
        // The presence of this file in the program folder decides whether the setting is read as
        // 8-bit or as wide text.
        if (nsWin::IsExistingFile(programFolder + L"multibyte.txt")) {
            char narrow[MAX_PATH] = {};
            m_block.settings->GetStringA("CurrentSkinPath", narrow, MAX_PATH, 0);
            nsWin::CopyBounded(folder, MAX_PATH, nsWin::AnsiToWide(narrow));
        } else {
            m_block.settings->GetString(L"CurrentSkinPath", folder, MAX_PATH, 0);
        }
    }
    std::wstring skinFolder = folder;
    // With no skin folder set, the default one is used and written to both settings, so the next
    // call finds it there.
    if (skinFolder.empty()) {
        skinFolder = programFolder + L"Skins\\Default\\";
        if (m_block.settings) {
            m_block.settings->SetString(L"CurrentSkinPath", skinFolder.c_str(), 0);
            m_block.settings->SetString(L"SkinPath", skinFolder.c_str(), 0);
        }
    }
    skinFolder = nsWin::WithTrailingBackslash(skinFolder);
    const std::wstring association = skinFolder + L"LanguangeAssociatedFiles.ini";
    // A skin for the language is used only if it is both listed and present. Otherwise the answer
    // is skin.ini, whose existence is not checked here.
    if (nsWin::IsExistingFile(association)) {
        const std::wstring name = GetLanguageSkinFile(association);
        if (!name.empty() && nsWin::IsExistingFile(skinFolder + name))
            return skinFolder + name;
    }
    return skinFolder + L"skin.ini";
}

void CSkinDialogEx::LoadSkin(const std::wstring& name)
{
    // Without settings nothing is loaded: no skin, no size and no hosted views.
    if (!m_block.settings)
        return;
    if (m_block.language && m_hWnd) {
        wchar_t title[128] = {};
        ::GetWindowTextW(m_hWnd, title, 128);
        Translate(title, 128, m_name.c_str());
        ::SetWindowTextW(m_hWnd, title);
    }
    // The skin engine's current file takes precedence; the dialog works out a path of its own only
    // when the engine has none.
    std::wstring path = nsSkin::GetSkinFilePath();
    if (path.empty())
        path = GetSkinFilePath();
    SetSkin(path, name);
    // The scroll-bar library takes an 8-bit path; characters it cannot carry become blanks.
    const int narrowSize = WideCharToMultiByte(CP_MACCP, 0, path.c_str(), -1, nullptr, 0, " ", nullptr);
    // The measured size includes the terminator because the length was given as -1. Should
    // measuring fail with 0, the buffer still holds one zero and the library gets an empty path.
    std::string narrow(static_cast<size_t>(std::max(narrowSize, 1)), '\0');
    WideCharToMultiByte(CP_MACCP, 0, path.c_str(), -1, narrow.data(), narrowSize, " ", nullptr);
    SkinSB_LoadSkin(narrow.c_str(), "SCROLLBAR");
    nsSkin::CSkinDialog::LoadSkin();

    const CSkinIniFile file(path);
    std::wstring size = file.GetString(name, L"InitSize", L"");
    // A blank InitSize leaves the window's size and m_designRect as they were. Otherwise only the
    // size is applied here, so left 100 and right 740 make the window 640 wide without moving it.
    if (!Trim(size).empty()) {
        m_designRect = nsSkin::ReadSkinRect(size);
        if (m_hWnd)
            SetWindowPos(nullptr, 0, 0, m_designRect.right - m_designRect.left, m_designRect.bottom - m_designRect.top,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    // Views come last, when the host has its skin and size.
    CreateAppViews();
}

void CSkinDialogEx::CreateAppViews()
{
    if (!m_block.factory || !m_hWnd)
        return;
    // The old views go first, so loading a skin again does not double them. This also clears the
    // message listeners, which have to be added again afterwards.
    DestroyAppViews();
    std::vector<std::wstring> lines;
    CSkinIniFile(nsSkin::GetSkinFilePath()).ReadSection(m_name + L"/APPVIEWS", lines);
    nsSkin::WalkSkinEntriesUntilGap(lines, [&](int, std::wstring value) {
        // An entry reads "view, left, top, width, height, parameters". From "Preview, 10, 20, 300,
        // 200, loop" the view gets the rectangle {10, 20, 310, 220}, and what follows the four
        // numbers is handed on as its parameters.
        const size_t comma = value.find(L',');
        const std::wstring viewName = Trim(value.substr(0, comma));
        std::wstring rest = comma == std::wstring::npos ? std::wstring() : Trim(value.substr(comma + 1));
        RECT rect{};
        int numbers[4] = {};
        for (int& number : numbers)
            number = nsSkin::ReadSkinNumber(PopCommaToken(rest));
        rect = RECT{numbers[0], numbers[1], numbers[0] + numbers[2], numbers[1] + numbers[3]};
        IMorviAppModuleView* view = nullptr;
        // A view that cannot be made is left out, and the entries after it are still tried.
        if (SUCCEEDED(m_block.factory->CreateView(viewName.c_str(), m_hWnd, &rect, rest.c_str(), &view)) && view)
            m_appViews.push_back(view);
    });
}

void CSkinDialogEx::DestroyAppViews()
{
    std::vector<IMorviAppModuleView*> views;
    // The member list is emptied before any view is destroyed, so messages sent meanwhile are not
    // forwarded through it and a nested call finds nothing to destroy twice.
    views.swap(m_appViews);
    for (IMorviAppModuleView* view : views)
        if (m_block.factory)
            m_block.factory->DestroyView(view);
        else
            view->Destroy();
    m_listeners.clear();
}

// Lays extra looks over buttons that already exist. The fields are name, image, folder,
// multi-image flag, font height, text format, four margins and five colours. It runs again on
// every ReloadSkin, so it must bear repetition.
void CSkinDialogEx::LoadButtonsEx()
{
    std::vector<std::wstring> lines;
    CSkinIniFile(nsSkin::GetSkinFilePath()).ReadSection(m_name + L"/BUTTONSEX", lines);
    // Images come from the default skin's folder whatever skin is in use.
    const std::wstring imageFolder = GetModuleFolder() + L"Skins\\Default\\";
    nsSkin::WalkSkinEntriesOverLineCount(lines, [&](int, std::wstring value) {
        std::vector<std::wstring> fields;
        for (int i = 0; i < 15; ++i)
            fields.push_back(ReadSkinToken(value));
        CWnd* control = FindControl(fields[0]);
        auto* button = dynamic_cast<nsSkin::CBitmapBtn*>(control);
        if (!button)
            return; // missing, an edit or a slider
        auto record = m_buttonEx.find(button->m_hWnd);
        // The bitmap is loaded only the first time a control window is seen; later runs renew just
        // the font, format, margins and colours. Folder "Bar" and image "play.bmp" give
        // "Skins\Default\Bar\play.bmp" under the program folder.
        if (record == m_buttonEx.end()) {
            const std::wstring path = imageFolder + (fields[2].empty() ? L"" : fields[2] + L"\\") + fields[1];
            record = m_buttonEx.emplace(button->m_hWnd, SButtonExRecord{fields[3] == L"1", path}).first;
            if (auto* progress = dynamic_cast<nsSkin::CBitmapProgress*>(button))
                progress->LoadBitmap(path);
            else
                button->LoadBitmap(path);
        }
        if (!fields[4].empty()) {
            // The entry gives only a height, so the face is taken from the button's present font;
            // without one the font stays unchanged.
            const HFONT current = button->GetFont();
            LOGFONTW font{};
            if (current && ::GetObjectW(current, sizeof(font), &font))
                button->SetFontFaceAndHeight(_wtoi(fields[4].c_str()), font.lfFaceName);
        }
        if (!fields[5].empty())
            button->SetTextFormat(static_cast<UINT>(_wtoi(fields[5].c_str())));
        // Margins count only as a full set of four; if one is missing the button keeps those it
        // has. The five colours below follow the same rule.
        if (!fields[6].empty() && !fields[7].empty() && !fields[8].empty() && !fields[9].empty()) {
            const RECT margins{_wtoi(fields[6].c_str()), _wtoi(fields[7].c_str()), _wtoi(fields[8].c_str()),
                               _wtoi(fields[9].c_str())};
            button->SetTextMargins(&margins);
        }
        bool allColours = true;
        for (int i = 10; i < 15; ++i)
            allColours = allColours && !fields[i].empty();
        if (allColours) {
            COLORREF c[5];
            for (int i = 0; i < 5; ++i)
                c[i] = ParseHexColor(fields[10 + i]);
            button->SetTextColors(&c[0], &c[1], &c[2], &c[3], &c[4]);
        }
        button->Invalidate();
    });
}

void CSkinDialogEx::LoadProgressInfoEx()
{
    std::vector<std::wstring> lines;
    CSkinIniFile(nsSkin::GetSkinFilePath()).ReadSection(m_name + L"/PROGRESSINFOEX", lines);
    const std::wstring imageFolder = GetModuleFolder() + L"Skins\\Default\\";
    nsSkin::WalkSkinEntriesOverLineCount(lines, [&](int, std::wstring value) {
        const std::wstring name = ReadSkinToken(value);
        const std::wstring image = ReadSkinToken(value);
        const std::wstring folder = ReadSkinToken(value);
        // Entries whose name matches no existing progress control are passed over.
        if (auto* progress = FindProgress(name)) {
            progress->LoadBitmap(imageFolder + (folder.empty() ? L"" : folder + L"\\") + image);
            progress->Invalidate();
        }
    });
}

void CSkinDialogEx::ReloadSkin(const std::wstring& section)
{
    // The base reloads first, so that the BUTTONSEX settings are laid over the new skin and not
    // replaced by it.
    nsSkin::CSkinDialog::ReloadSkin(section);
    LoadButtonsEx();
    const std::vector<IMorviAppModuleView*> views = m_appViews;
    // A hosted dialog of this class answers the notice in OnNotify by reloading its own section,
    // so the change runs down through nested pages.
    for (IMorviAppModuleView* view : views)
        view->OnNotify(this, WM_RESKIN_NOTICE);
    const std::vector<IMorviAppModuleView*> listeners = m_listeners;
    for (IMorviAppModuleView* listener : listeners)
        if (listener)
            listener->OnNotify(this, WM_RESKIN_NOTICE);
}
