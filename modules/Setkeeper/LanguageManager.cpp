// Language files and the chosen interface language.
#include "modules/Setkeeper/LanguageManager.h"

#include <algorithm>
#include <cwchar>

#include "common/Path.h"
#include "common/StringConv.h"
#include "modules/Setkeeper/TextFile.h"

CLanguageManager::CLanguageManager(std::wstring folder, CSettingsStore& settings, IDebugOutput& debug)
    : m_folder(std::move(folder)), m_settings(settings), m_debug(debug)
{
}

void CLanguageManager::EnsureLoaded()
{
    if (m_loaded)
        return;
    m_loaded = true;
    LoadFolder();
    m_current = ChooseStartLanguage();
}

void CLanguageManager::LoadFolder()
{
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found{};
    nsWin::CFindHandle search(FindFirstFileW(nsWin::JoinPath(m_folder, L"*.lng").c_str(), &found));
    for (bool more = search.IsValid(); more; more = FindNextFileW(search.Get(), &found) != FALSE) {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            names.push_back(found.cFileName);
    }
    std::sort(names.begin(), names.end());

    for (const std::wstring& name : names) {
        SLanguageFile file;
        file.path = nsWin::JoinPath(m_folder, name);
        std::wstring text;
        std::wstring problem;
        const ETextFileRead read = ReadUtf8TextFile(file.path, text);
        if (read != ETextFileRead::Ok)
            problem = read == ETextFileRead::NotText ? L"it is not UTF-8 text" : L"it cannot be read";
        else
            ParseLanguageFile(text, file, problem);
        if (problem.empty() && FileOf(file.language))
            problem = L"another file has the same language id";
        if (!problem.empty()) {
            const std::wstring line =
                L"Setkeeper: the language file \"" + file.path + L"\" is skipped (" + problem + L").\n";
            m_debug.Write(line.c_str());
            continue;
        }
        m_files.push_back(std::move(file));
    }
}

LCID CLanguageManager::ChooseStartLanguage()
{
    if (m_files.empty())
        return 0;
    if (const auto stored = m_settings.Get(kLanguageSetting)) {
        const LCID chosen = static_cast<LCID>(wcstoul(stored->c_str(), nullptr, 10));
        if (FileOf(chosen))
            return chosen;
    }
    const LANGID user = GetUserDefaultUILanguage();
    if (FileOf(user))
        return user;
    for (const SLanguageFile& file : m_files) {
        if (PRIMARYLANGID(LANGIDFROMLCID(file.language)) == PRIMARYLANGID(user))
            return file.language;
    }
    if (FileOf(kEnglish))
        return kEnglish;
    return m_files.front().language;
}

const SLanguageFile* CLanguageManager::FileOf(LCID language) const
{
    for (const SLanguageFile& file : m_files) {
        if (file.language == language)
            return &file;
    }
    return nullptr;
}

std::wstring CLanguageManager::Translate(const std::wstring& text, const wchar_t* section)
{
    nsWin::CCriticalSectionLock lock(m_lock.Get());
    EnsureLoaded();
    const SLanguageFile* file = FileOf(m_current);
    const std::wstring* translation = file ? file->Find(section, text) : nullptr;
    return translation ? *translation : text;
}

std::wstring CLanguageManager::CurrentGuide()
{
    nsWin::CCriticalSectionLock lock(m_lock.Get());
    EnsureLoaded();
    const SLanguageFile* file = FileOf(m_current);
    return file ? file->guide : std::wstring();
}

HRESULT CLanguageManager::TranslateText(wchar_t* text, const wchar_t* section, int capacity)
{
    if (!text || capacity < 1)
        return E_POINTER;
    const size_t length = wcsnlen(text, static_cast<size_t>(capacity));
    if (length == static_cast<size_t>(capacity))
        return E_INVALIDARG; // not terminated within its buffer: leave it alone
    const std::wstring source(text, length);
    const std::wstring translation = Translate(source, section);
    if (translation == source)
        return S_FALSE;
    if (translation.size() >= static_cast<size_t>(capacity))
        return S_FALSE; // a cut translation would be worse than the original text
    nsWin::CopyBounded(text, static_cast<size_t>(capacity), translation);
    return S_OK;
}

HRESULT CLanguageManager::SetLanguage(LCID language)
{
    {
        nsWin::CCriticalSectionLock lock(m_lock.Get());
        EnsureLoaded();
        if (!FileOf(language))
            return E_INVALIDARG;
        m_current = language;
    }
    m_settings.Set(kLanguageSetting, std::to_wstring(language));
    return S_OK;
}

HRESULT CLanguageManager::GetLanguageFile(wchar_t* path, LCID language, int capacity)
{
    if (!path || capacity < 1)
        return E_POINTER;
    path[0] = L'\0';
    nsWin::CCriticalSectionLock lock(m_lock.Get());
    EnsureLoaded();
    const SLanguageFile* file = FileOf(language);
    if (!file)
        return E_INVALIDARG;
    if (file->path.size() >= static_cast<size_t>(capacity))
        return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    nsWin::CopyBounded(path, static_cast<size_t>(capacity), file->path);
    return S_OK;
}

HRESULT CLanguageManager::GetLanguages(LCID* languages, int* count)
{
    if (!languages || !count || *count < 0)
        return E_POINTER;
    nsWin::CCriticalSectionLock lock(m_lock.Get());
    EnsureLoaded();
    const size_t room = static_cast<size_t>(*count);
    size_t written = 0;
    for (; written < m_files.size() && written < room; ++written)
        languages[written] = m_files[written].language;
    *count = static_cast<int>(written);
    return written == m_files.size() ? S_OK : S_FALSE;
}

HRESULT CLanguageManager::GetCurrentLanguage(LCID* language, int)
{
    if (!language)
        return E_POINTER;
    nsWin::CCriticalSectionLock lock(m_lock.Get());
    EnsureLoaded();
    *language = m_current;
    return S_OK;
}
