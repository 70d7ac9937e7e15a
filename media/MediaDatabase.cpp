// Loading the media-database module. The module keeps its thumbnails in a file store of its own
// (DAO does not exist under Wine), so no database engine is checked here.
#include "media/MediaDatabase.h"

#include "common/Path.h"
#include "common/StringConv.h"

HRESULT CModuleLoader::Load(const wchar_t* path)
{
    if (!path)
        return E_INVALIDARG;
    if (m_module)
        return E_ACCESSDENIED;
    HMODULE module = LoadLibraryW(path);
    if (!module)
        return E_HANDLE;
    m_module = module;
    if (!GetModuleFileNameW(module, m_name, MAX_PATH))
        nsWin::CopyBounded(m_name, MAX_PATH, path);
    return S_OK;
}

void CModuleLoader::ReleaseModule()
{
    if (m_module)
        FreeLibrary(m_module);
    m_module = nullptr;
    m_name[0] = L'\0';
}

namespace {

std::wstring ProgramFolder()
{
    wchar_t program[MAX_PATH] = {};
    const DWORD length = GetModuleFileNameW(nullptr, program, MAX_PATH);
    return length > 0 && length < MAX_PATH ? nsWin::FolderOf(program) : std::wstring();
}

} // namespace

CMFDatabase::CMFDatabase()
{
    Start(ProgramFolder());
}

CMFDatabase::CMFDatabase(const std::wstring& folder)
{
    Start(folder);
}

void CMFDatabase::Start(const std::wstring& folder)
{
    const std::wstring path = nsWin::JoinPath(folder, L"mediavault.dll");
    if (folder.empty() || path.size() >= MAX_PATH || FAILED(Load(path.c_str()))) {
        Unload();
        throw CModuleFileException(L"mediavault.dll");
    }
}
