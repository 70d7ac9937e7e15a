// mediavault.dll's factory: one vault object per call, reference counted in the COM manner.
#include "interfaces/MediaVault.h"
#include "modules/mediavault/ThumbnailStore.h"

#include <atomic>
#include <new>
#include <string>

namespace {

class CMediaVault final : public IMediaVault {
public:
    CMediaVault() = default;
    CMediaVault(const CMediaVault&) = delete;
    CMediaVault& operator=(const CMediaVault&) = delete;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override
    {
        if (!out)
            return E_POINTER;
        if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, IID_IMediaVault)) {
            *out = static_cast<IMediaVault*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    // The thumbnails live in the folder "<database path>.thumbs" beside the database file.
    HRESULT STDMETHODCALLTYPE OpenDatabase(const wchar_t* path) override
    {
        if (!path || !*path)
            return E_INVALIDARG;
        return m_thumbnails.Open(std::wstring(path) + L".thumbs") ? S_OK : E_FAIL;
    }
    IThumbnailCache* STDMETHODCALLTYPE GetThumbnailCache() override { return &m_thumbnails; }

private:
    ~CMediaVault() = default;

    std::atomic<ULONG> m_references{1};
    CThumbnailStore m_thumbnails;
};

} // namespace

extern "C" HRESULT CreateMediaVault(const GUID& iid, void** out)
{
    if (!out)
        return E_POINTER;
    *out = nullptr;
    auto* vault = new (std::nothrow) CMediaVault;
    if (!vault)
        return E_OUTOFMEMORY;
    const HRESULT result = vault->QueryInterface(iid, out);
    vault->Release();
    return result;
}
