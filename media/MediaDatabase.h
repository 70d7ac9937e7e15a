// The holder of the media-database module: loads mediavault.dll from the program folder and keeps
// its IMediaVault. Used on the user-interface thread only.
#pragma once

#include "interfaces/MediaVault.h"

#include <windows.h>

#include <stdexcept>
#include <string>

// A library held by one owner; its full file name is kept while it is held.
class CModuleLoader {
public:
    CModuleLoader() = default;
    CModuleLoader(const CModuleLoader&) = delete;
    CModuleLoader& operator=(const CModuleLoader&) = delete;
    virtual ~CModuleLoader() { ReleaseModule(); }

    // E_INVALIDARG without a path, E_ACCESSDENIED while a library is held, E_HANDLE when it cannot load.
    HRESULT Load(const wchar_t* path);
    HMODULE GetModule() const { return m_module; }
    const wchar_t* GetModuleName() const { return m_name; }

protected:
    void ReleaseModule();

private:
    HMODULE m_module = nullptr;
    wchar_t m_name[MAX_PATH] = {};
};

// A module whose export 1 is a factory of the interface I.
template <typename I>
class CModuleInterface : public CModuleLoader {
public:
    using Factory = HRESULT (*)(const GUID& iid, void** out);

    CModuleInterface() = default;
    ~CModuleInterface() override { Unload(); }

    virtual void Unload()
    {
        if (m_interface)
            m_interface->Release();
        m_interface = nullptr;
        m_factory = nullptr;
        ReleaseModule();
    }
    // E_NOTIMPL without export 1; otherwise the factory's own result.
    virtual HRESULT Load(const wchar_t* path, const GUID& iid)
    {
        const HRESULT loaded = CModuleLoader::Load(path);
        if (FAILED(loaded))
            return loaded;
        m_factory =
            reinterpret_cast<Factory>(reinterpret_cast<void*>(GetProcAddress(GetModule(), MAKEINTRESOURCEA(1))));
        if (!m_factory)
            return E_NOTIMPL;
        return m_factory(iid, reinterpret_cast<void**>(&m_interface));
    }
    I* GetInterface() const { return m_interface; }

private:
    Factory m_factory = nullptr;
    I* m_interface = nullptr;
};

// Thrown when the database module cannot be loaded: cause 2 (file not found), OS error -1.
class CModuleFileException : public std::runtime_error {
public:
    explicit CModuleFileException(std::wstring fileName)
        : std::runtime_error("the media database module cannot be loaded"), m_fileName(std::move(fileName))
    {
    }
    int GetCause() const { return 2; }
    long GetOsError() const { return -1; }
    const std::wstring& GetFileName() const { return m_fileName; }

private:
    std::wstring m_fileName;
};

class CMFDatabase : public CModuleInterface<IMediaVault> {
public:
    // Loads "mediavault.dll" beside the program; throws CModuleFileException when that fails.
    CMFDatabase();
    // The same from another folder (a trailing backslash is optional).
    explicit CMFDatabase(const std::wstring& folder);

    using CModuleInterface<IMediaVault>::Load;
    HRESULT Load(const wchar_t* path) { return CModuleInterface<IMediaVault>::Load(path, IID_IMediaVault); }
    IMediaVault* GetVault() const { return GetInterface(); }

private:
    void Start(const std::wstring& folder);
};
