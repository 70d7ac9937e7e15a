// OLE drag and drop: a drop target that hands the events to virtual operations, a data source
// that carries global-memory formats (file lists as CF_HDROP), and a drop source.
// OLE must be initialised on the thread (OleInitialize).
#pragma once

#include <windows.h>

#include <ole2.h>
#include <shellapi.h>
#include <shlobj.h>

#include <string>
#include <utility>
#include <vector>

using DROPEFFECT = DWORD;

// A drop target embedded in its owner (reference counts are kept but do not delete it).
class COleDropTarget : public IDropTarget {
public:
    COleDropTarget() = default;
    virtual ~COleDropTarget() { Revoke(); }
    COleDropTarget(const COleDropTarget&) = delete;
    COleDropTarget& operator=(const COleDropTarget&) = delete;

    BOOL Register(HWND window);
    void Revoke();
    HWND GetWindow() const { return m_window; }

    // Points are in the client coordinates of the registered window.
    virtual DROPEFFECT OnDragEnter(HWND window, IDataObject* data, DWORD keyState, POINT point);
    virtual DROPEFFECT OnDragOver(HWND window, IDataObject* data, DWORD keyState, POINT point);
    virtual void OnDragLeave(HWND window);
    virtual BOOL OnDrop(HWND window, IDataObject* data, DROPEFFECT effect, POINT point);
    // The effects the drag source allows, during a drag.
    DWORD GetAllowedEffects() const { return m_allowed; }

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(InterlockedDecrement(&m_references)); }
    STDMETHODIMP DragEnter(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragOver(DWORD keyState, POINTL point, DWORD* effect) override;
    STDMETHODIMP DragLeave() override;
    STDMETHODIMP Drop(IDataObject* data, DWORD keyState, POINTL point, DWORD* effect) override;

private:
    POINT ToClient(POINTL point) const;

    HWND m_window = nullptr;
    IDataObject* m_data = nullptr;
    DWORD m_allowed = 0;
    DROPEFFECT m_lastEffect = DROPEFFECT_NONE;
    LONG m_references = 0;
};

// The standard drop source: Escape cancels, releasing the mouse button drops.
class COleDropSource : public IDropSource {
public:
    COleDropSource() = default;
    virtual ~COleDropSource() = default;
    COleDropSource(const COleDropSource&) = delete;
    COleDropSource& operator=(const COleDropSource&) = delete;

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&m_references)); }
    STDMETHODIMP_(ULONG) Release() override { return static_cast<ULONG>(InterlockedDecrement(&m_references)); }
    STDMETHODIMP QueryContinueDrag(BOOL escapePressed, DWORD keyState) override;
    STDMETHODIMP GiveFeedback(DWORD effect) override;

private:
    LONG m_references = 0;
};

// A data object of global-memory formats; made with new, released with Release().
class COleDataSource : public IDataObject {
public:
    COleDataSource() = default;
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;

    // Takes ownership of the block (replacing an earlier block of the same format).
    void CacheGlobalData(CLIPFORMAT format, HGLOBAL block);
    // Runs the OLE drag loop; returns the effect of the drop (DROPEFFECT_NONE when cancelled).
    DROPEFFECT DoDragDrop(DWORD allowedEffects, IDropSource* source = nullptr);

    STDMETHODIMP QueryInterface(REFIID iid, void** object) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
    STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryGetData(FORMATETC* format) override;
    STDMETHODIMP GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override;
    STDMETHODIMP SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    STDMETHODIMP EnumFormatEtc(DWORD direction, IEnumFORMATETC** formats) override;
    STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    virtual ~COleDataSource();
    LONG m_references = 1;
    std::vector<std::pair<CLIPFORMAT, HGLOBAL>> m_blocks;
};

// A dropped-files block (DROPFILES with wide names) for the paths, in order.
HGLOBAL MakeFileListBlock(const std::vector<std::wstring>& paths, POINT point = POINT{0, 0});
// The names of a dropped-files block, in order (the block is not released).
std::vector<std::wstring> ReadFileList(HDROP drop);
// True when the data object offers CF_HDROP.
bool HasFileList(IDataObject* data);
