// COM and OLE helpers: an owning interface pointer and scoped initialisers that undo only what succeeded.
#pragma once

#include <objbase.h>
#include <ole2.h>

#include <utility>

namespace nsWin {

template <typename T>
class CComPointer {
public:
    CComPointer() = default;
    // Takes over a reference the caller already holds.
    explicit CComPointer(T* pointer) : m_pointer(pointer) {}
    ~CComPointer() { Release(); }
    CComPointer(const CComPointer& other) : m_pointer(other.m_pointer)
    {
        if (m_pointer)
            m_pointer->AddRef();
    }
    CComPointer& operator=(const CComPointer& other)
    {
        if (this != &other) {
            if (other.m_pointer)
                other.m_pointer->AddRef();
            Release();
            m_pointer = other.m_pointer;
        }
        return *this;
    }
    CComPointer(CComPointer&& other) noexcept : m_pointer(std::exchange(other.m_pointer, nullptr)) {}
    CComPointer& operator=(CComPointer&& other) noexcept
    {
        if (this != &other) {
            Release();
            m_pointer = std::exchange(other.m_pointer, nullptr);
        }
        return *this;
    }

    T* Get() const { return m_pointer; }
    T* operator->() const { return m_pointer; }
    explicit operator bool() const { return m_pointer != nullptr; }
    // For APIs that fill a T**: the old reference is released first.
    T** Receive()
    {
        Release();
        return &m_pointer;
    }
    T* Detach() { return std::exchange(m_pointer, nullptr); }
    void Release()
    {
        if (m_pointer)
            std::exchange(m_pointer, nullptr)->Release();
    }

private:
    T* m_pointer = nullptr;
};

// CoInitializeEx for the scope; CoUninitialize only when it succeeded.
class CComInit {
public:
    explicit CComInit(DWORD model = COINIT_APARTMENTTHREADED) : m_result(CoInitializeEx(nullptr, model)) {}
    ~CComInit()
    {
        if (SUCCEEDED(m_result))
            CoUninitialize();
    }
    CComInit(const CComInit&) = delete;
    CComInit& operator=(const CComInit&) = delete;
    HRESULT Result() const { return m_result; }

private:
    HRESULT m_result;
};

// OleInitialize for the scope; OleUninitialize only when it succeeded.
class COleInit {
public:
    COleInit() : m_result(OleInitialize(nullptr)) {}
    ~COleInit()
    {
        if (SUCCEEDED(m_result))
            OleUninitialize();
    }
    COleInit(const COleInit&) = delete;
    COleInit& operator=(const COleInit&) = delete;
    HRESULT Result() const { return m_result; }

private:
    HRESULT m_result;
};

} // namespace nsWin
