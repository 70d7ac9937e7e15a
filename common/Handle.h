// Owners for kernel handles and loaded libraries: one owner, no copies, freed on every path.
#pragma once

#include <windows.h>

#include <utility>

namespace nsWin {

// A kernel handle (process, thread, pipe end, event, file). Empty is null; INVALID_HANDLE_VALUE
// given to Attach is stored as empty, so callers need not tell the two apart.
class CHandle {
public:
    CHandle() = default;
    explicit CHandle(HANDLE handle) { Attach(handle); }
    ~CHandle() { Close(); }
    CHandle(const CHandle&) = delete;
    CHandle& operator=(const CHandle&) = delete;
    CHandle(CHandle&& other) noexcept : m_handle(other.Detach()) {}
    CHandle& operator=(CHandle&& other) noexcept
    {
        if (this != &other) {
            Close();
            m_handle = other.Detach();
        }
        return *this;
    }

    HANDLE Get() const { return m_handle; }
    operator HANDLE() const { return m_handle; }
    bool IsValid() const { return m_handle != nullptr; }

    void Attach(HANDLE handle)
    {
        Close();
        m_handle = handle == INVALID_HANDLE_VALUE ? nullptr : handle;
    }
    HANDLE Detach() { return std::exchange(m_handle, nullptr); }
    bool Close()
    {
        if (!m_handle)
            return true;
        const BOOL ok = CloseHandle(m_handle);
        m_handle = nullptr;
        return ok != FALSE;
    }
    // For APIs that fill a HANDLE*: the old handle is closed first.
    HANDLE* Receive()
    {
        Close();
        return &m_handle;
    }

private:
    HANDLE m_handle = nullptr;
};

// A find handle of FindFirstFile.
class CFindHandle {
public:
    CFindHandle() = default;
    explicit CFindHandle(HANDLE handle) : m_handle(handle) {}
    ~CFindHandle() { Close(); }
    CFindHandle(const CFindHandle&) = delete;
    CFindHandle& operator=(const CFindHandle&) = delete;

    bool IsValid() const { return m_handle != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return m_handle; }
    void Close()
    {
        if (m_handle != INVALID_HANDLE_VALUE)
            FindClose(m_handle);
        m_handle = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE m_handle = INVALID_HANDLE_VALUE;
};

// A library reference of LoadLibrary.
class CLibrary {
public:
    CLibrary() = default;
    explicit CLibrary(HMODULE module) : m_module(module) {}
    ~CLibrary() { Free(); }
    CLibrary(const CLibrary&) = delete;
    CLibrary& operator=(const CLibrary&) = delete;
    CLibrary(CLibrary&& other) noexcept : m_module(std::exchange(other.m_module, nullptr)) {}
    CLibrary& operator=(CLibrary&& other) noexcept
    {
        if (this != &other) {
            Free();
            m_module = std::exchange(other.m_module, nullptr);
        }
        return *this;
    }

    bool Load(const wchar_t* path)
    {
        Free();
        m_module = LoadLibraryW(path);
        return m_module != nullptr;
    }
    void Attach(HMODULE module)
    {
        Free();
        m_module = module;
    }
    HMODULE Get() const { return m_module; }
    bool IsLoaded() const { return m_module != nullptr; }
    HMODULE Detach() { return std::exchange(m_module, nullptr); }
    void Free()
    {
        if (m_module)
            FreeLibrary(m_module);
        m_module = nullptr;
    }
    // An export by name or ordinal, cast to the caller's function type; null when missing.
    template <typename Function>
    Function Proc(const char* name) const
    {
        return m_module ? reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(m_module, name))) : nullptr;
    }

private:
    HMODULE m_module = nullptr;
};

// Enters a critical section for the lifetime of the object.
class CCriticalSectionLock {
public:
    explicit CCriticalSectionLock(CRITICAL_SECTION& section) : m_section(section) { EnterCriticalSection(&m_section); }
    ~CCriticalSectionLock() { LeaveCriticalSection(&m_section); }
    CCriticalSectionLock(const CCriticalSectionLock&) = delete;
    CCriticalSectionLock& operator=(const CCriticalSectionLock&) = delete;

private:
    CRITICAL_SECTION& m_section;
};

// An owned critical section.
class CCriticalSection {
public:
    CCriticalSection() { InitializeCriticalSection(&m_section); }
    ~CCriticalSection() { DeleteCriticalSection(&m_section); }
    CCriticalSection(const CCriticalSection&) = delete;
    CCriticalSection& operator=(const CCriticalSection&) = delete;
    CRITICAL_SECTION& Get() { return m_section; }

private:
    CRITICAL_SECTION m_section;
};

} // namespace nsWin
