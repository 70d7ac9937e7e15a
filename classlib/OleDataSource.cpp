// The data source of drags, and dropped-files blocks.
#include "classlib/OleDragDrop.h"
#include "classlib/DroppedFiles.h"

#include <shlobj.h>

#include <cstring>

namespace {

HGLOBAL CopyBlock(HGLOBAL block)
{
    const SIZE_T size = GlobalSize(block);
    const void* source = GlobalLock(block);
    if (!source)
        return nullptr;
    HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
    void* target = copy ? GlobalLock(copy) : nullptr;
    if (target) {
        std::memcpy(target, source, size);
        GlobalUnlock(copy);
    } else if (copy) {
        GlobalFree(copy);
        copy = nullptr;
    }
    GlobalUnlock(block);
    return copy;
}

} // namespace

COleDataSource::~COleDataSource()
{
    for (auto& entry : m_blocks)
        GlobalFree(entry.second);
}

void COleDataSource::CacheGlobalData(CLIPFORMAT format, HGLOBAL block)
{
    if (!block)
        return;
    for (auto& entry : m_blocks) {
        if (entry.first == format) {
            GlobalFree(entry.second);
            entry.second = block;
            return;
        }
    }
    m_blocks.emplace_back(format, block);
}

DROPEFFECT COleDataSource::DoDragDrop(DWORD allowedEffects, IDropSource* source)
{
    COleDropSource standard;
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = ::DoDragDrop(this, source ? source : &standard, allowedEffects, &effect);
    return result == DRAGDROP_S_DROP ? effect : DROPEFFECT_NONE;
}

STDMETHODIMP COleDataSource::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_IUnknown || iid == IID_IDataObject) {
        *object = static_cast<IDataObject*>(this);
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) COleDataSource::AddRef()
{
    return static_cast<ULONG>(InterlockedIncrement(&m_references));
}

STDMETHODIMP_(ULONG) COleDataSource::Release()
{
    const LONG left = InterlockedDecrement(&m_references);
    if (left == 0)
        delete this;
    return static_cast<ULONG>(left);
}

STDMETHODIMP COleDataSource::GetData(FORMATETC* format, STGMEDIUM* medium)
{
    if (!format || !medium)
        return E_INVALIDARG;
    if (!(format->tymed & TYMED_HGLOBAL) || format->dwAspect != DVASPECT_CONTENT)
        return DV_E_FORMATETC;
    for (auto& entry : m_blocks) {
        if (entry.first != format->cfFormat)
            continue;
        HGLOBAL copy = CopyBlock(entry.second);
        if (!copy)
            return E_OUTOFMEMORY;
        medium->tymed = TYMED_HGLOBAL;
        medium->hGlobal = copy;
        medium->pUnkForRelease = nullptr;
        return S_OK;
    }
    return DV_E_FORMATETC;
}

STDMETHODIMP COleDataSource::QueryGetData(FORMATETC* format)
{
    if (!format)
        return E_INVALIDARG;
    if (!(format->tymed & TYMED_HGLOBAL))
        return DV_E_TYMED;
    for (auto& entry : m_blocks)
        if (entry.first == format->cfFormat)
            return S_OK;
    return DV_E_FORMATETC;
}

STDMETHODIMP COleDataSource::GetCanonicalFormatEtc(FORMATETC*, FORMATETC* out)
{
    if (!out)
        return E_INVALIDARG;
    out->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

STDMETHODIMP COleDataSource::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release)
{
    // Targets may leave notes of their own (the shell's drop description); global blocks only.
    if (!format || !medium || medium->tymed != TYMED_HGLOBAL)
        return E_NOTIMPL;
    HGLOBAL block = release ? medium->hGlobal : CopyBlock(medium->hGlobal);
    if (!block)
        return E_OUTOFMEMORY;
    CacheGlobalData(format->cfFormat, block);
    if (release && medium->pUnkForRelease)
        medium->pUnkForRelease->Release();
    return S_OK;
}

STDMETHODIMP COleDataSource::EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats)
{
    if (!formats)
        return E_INVALIDARG;
    *formats = nullptr;
    if (direction != DATADIR_GET)
        return E_NOTIMPL;
    std::vector<FORMATETC> list;
    for (auto& entry : m_blocks)
        list.push_back(FORMATETC{entry.first, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL});
    return SHCreateStdEnumFmtEtc(static_cast<UINT>(list.size()), list.data(), formats);
}

HGLOBAL MakeFileListBlock(const std::vector<std::wstring>& paths, POINT point)
{
    size_t characters = 1; // the closing empty name
    for (const auto& path : paths)
        characters += path.size() + 1;
    const size_t size = sizeof(DROPFILES) + characters * sizeof(wchar_t);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* header = block ? static_cast<DROPFILES*>(GlobalLock(block)) : nullptr;
    if (!header) {
        if (block)
            GlobalFree(block);
        return nullptr;
    }
    header->pFiles = sizeof(DROPFILES);
    header->pt = point;
    header->fNC = FALSE;
    header->fWide = TRUE;
    auto* names = reinterpret_cast<wchar_t*>(reinterpret_cast<BYTE*>(header) + sizeof(DROPFILES));
    for (const auto& path : paths) {
        std::memcpy(names, path.c_str(), path.size() * sizeof(wchar_t));
        names += path.size() + 1;
    }
    GlobalUnlock(block);
    return block;
}

std::vector<std::wstring> ReadFileList(HDROP drop)
{
    return ReadDroppedFiles(drop).names;
}

bool HasFileList(IDataObject* data)
{
    if (!data)
        return false;
    FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    return data->QueryGetData(&format) == S_OK;
}
