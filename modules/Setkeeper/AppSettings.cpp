// Settings with their defaults, and the help and update actions.
#include "modules/Setkeeper/AppSettings.h"

#include <cerrno>
#include <climits>
#include <cwchar>

#include "common/CaseFold.h"
#include "common/FileSystem.h"
#include "common/Path.h"
#include "common/StringConv.h"

namespace {

constexpr wchar_t kMessageSection[] = L"Setkeeper";

std::wstring WithoutTrailingBackslash(std::wstring folder)
{
    while (folder.size() > 3 && (folder.back() == L'\\' || folder.back() == L'/'))
        folder.pop_back();
    return folder;
}

// A whole decimal number within the range of int, blanks around it allowed.
bool ParseInt(const std::wstring& text, int& value)
{
    const wchar_t* start = text.c_str();
    while (*start == L' ' || *start == L'\t')
        ++start;
    if (!*start)
        return false;
    wchar_t* end = nullptr;
    errno = 0;
    const long long number = wcstoll(start, &end, 10);
    while (end && (*end == L' ' || *end == L'\t'))
        ++end;
    if (errno == ERANGE || !end || *end != L'\0' || end == start || number < INT_MIN || number > INT_MAX)
        return false;
    value = static_cast<int>(number);
    return true;
}

// A language file only names a text file beside the program: whatever the shell would open is
// opened, so a name with a folder in it or another kind of file could start a program.
bool IsPlainTextFileName(const std::wstring& name)
{
    constexpr std::wstring_view kText = L".txt";
    if (name.size() <= kText.size() || name.find_first_of(L"\\/:") != std::wstring::npos)
        return false;
    return nsWin::EqualsNoCase(std::wstring_view(name).substr(name.size() - kText.size()), kText);
}

} // namespace

CAppSettings::CAppSettings(CSettingsStore& store, CLanguageManager& language, IUserActions& actions,
                           std::wstring programFolder)
    : m_store(store), m_language(language), m_actions(actions), m_programFolder(std::move(programFolder))
{
}

std::optional<std::wstring> CAppSettings::DefaultFor(const std::wstring& name) const
{
    if (nsWin::EqualsNoCase(name, L"AppName"))
        return m_product.name;
    if (nsWin::EqualsNoCase(name, L"AppDataPath"))
        return WithoutTrailingBackslash(nsWin::FolderOf(m_store.Path())); // callers append "\name"
    if (nsWin::EqualsNoCase(name, L"ExecuteFolder"))
        return WithoutTrailingBackslash(m_programFolder);
    return std::nullopt;
}

std::optional<std::wstring> CAppSettings::Read(const std::wstring& name)
{
    if (auto stored = m_store.Get(name))
        return stored;
    return DefaultFor(name);
}

int CAppSettings::GetInt(const wchar_t* name, int defaultValue, int)
{
    if (!name || !*name)
        return defaultValue;
    const auto text = m_store.Get(name);
    if (!text)
        return defaultValue;
    int value = 0;
    if (ParseInt(*text, value))
        return value;
    const std::wstring line = std::wstring(L"Setkeeper: the setting \"") + name + L"\" holds \"" + *text +
                              L"\", which is not a number; its default is used.\n";
    m_store.Debug().Write(line.c_str());
    return defaultValue;
}

HRESULT CAppSettings::SetInt(const wchar_t* name, int value, int)
{
    if (!name || !*name)
        return E_INVALIDARG;
    return m_store.Set(name, std::to_wstring(value));
}

HRESULT CAppSettings::GetString(const wchar_t* name, wchar_t* buffer, int capacity, int)
{
    if (!buffer || capacity < 1)
        return E_POINTER;
    buffer[0] = L'\0';
    if (!name || !*name)
        return E_INVALIDARG;
    const auto value = Read(name);
    if (!value)
        return S_FALSE;
    nsWin::CopyBounded(buffer, static_cast<size_t>(capacity), *value);
    return value->size() < static_cast<size_t>(capacity) ? S_OK : S_FALSE;
}

HRESULT CAppSettings::SetString(const wchar_t* name, const wchar_t* value, int)
{
    if (!name || !*name || !value)
        return E_INVALIDARG;
    return m_store.Set(name, value);
}

HRESULT CAppSettings::GetStringA(const char* name, char* buffer, int capacity, int)
{
    if (!buffer || capacity < 1)
        return E_POINTER;
    buffer[0] = '\0';
    if (!name || !*name)
        return E_INVALIDARG;
    const auto value = Read(nsWin::AnsiToWide(name));
    if (!value)
        return S_FALSE;
    const std::string narrow = nsWin::WideToAnsi(*value);
    nsWin::CopyBounded(buffer, static_cast<size_t>(capacity), narrow);
    return narrow.size() < static_cast<size_t>(capacity) ? S_OK : S_FALSE;
}

void CAppSettings::Tell(const wchar_t* text, const std::wstring& detail)
{
    std::wstring message = m_language.Translate(text, kMessageSection);
    if (!detail.empty())
        message += L"\n\n" + detail;
    m_actions.Tell(m_product.name, message);
}

std::wstring CAppSettings::LanguageGuide()
{
    const std::wstring name = m_language.CurrentGuide();
    if (name.empty())
        return {};
    if (!IsPlainTextFileName(name)) {
        const std::wstring line =
            L"Setkeeper: the language file names the guide \"" + name +
            L"\", which is not a text file of the program folder; the product's guide is opened.\n";
        m_store.Debug().Write(line.c_str());
        return {};
    }
    const std::wstring path = nsWin::JoinPath(m_programFolder, name);
    return nsWin::IsExistingFile(path) ? path : std::wstring();
}

HRESULT CAppSettings::ShowHelp()
{
    // The guide of the language shown now; the product's own guide where that language has none.
    std::wstring path = LanguageGuide();
    if (path.empty()) {
        path = nsWin::JoinPath(m_programFolder, m_product.helpFile);
        if (m_product.helpFile.empty() || !nsWin::IsExistingFile(path)) {
            Tell(L"The help file is missing.", path);
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        }
    }
    if (m_actions.Open(path))
        return S_OK;
    Tell(L"No program is set up to open the help file.", path);
    return HRESULT_FROM_WIN32(ERROR_NO_ASSOCIATION);
}

HRESULT CAppSettings::CheckForUpdates()
{
    const std::wstring& address = m_product.updateAddress;
    if (address.empty()) {
        Tell(L"No update source is configured for this copy of the program.", L"");
        return S_FALSE;
    }
    // Only a secure web address is handed to the shell: the product file must not start programs.
    if (address.size() <= 8 || !nsWin::EqualsNoCase(std::wstring_view(address).substr(0, 8), L"https://")) {
        Tell(L"The update address in the product file is not an https address, so it was not opened.", address);
        return E_INVALIDARG;
    }
    if (m_actions.Open(address))
        return S_OK;
    Tell(L"The update page could not be opened.", address);
    return HRESULT_FROM_WIN32(ERROR_NO_ASSOCIATION);
}
