// OLE file drops delivered as WM_DROPFILES.
#include "classlib/FileDropBridge.h"

#include "classlib/OleDragDrop.h"

#include <cstring>

class CFileDropBridge : public COleDropTarget {
public:
    DROPEFFECT OnDragOver(HWND, IDataObject* data, DWORD, POINT) override
    {
        if (!HasFileList(data))
            return DROPEFFECT_NONE;
        const DWORD allowed = GetAllowedEffects();
        for (DROPEFFECT effect : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK})
            if (allowed & effect)
                return effect;
        return DROPEFFECT_NONE;
    }

    BOOL OnDrop(HWND window, IDataObject* data, DROPEFFECT, POINT point) override
    {
        FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        STGMEDIUM medium{};
        if (FAILED(data->GetData(&format, &medium)))
            return FALSE;
        HGLOBAL copy = CopyWithDropPoint(medium.hGlobal, point);
        ReleaseStgMedium(&medium);
        if (!copy)
            return FALSE;
        // Posted, as the system does: the receiver runs after the drag loop, and frees the block
        // with DragFinish.
        if (!PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(copy), 0)) {
            GlobalFree(copy);
            return FALSE;
        }
        return TRUE;
    }

private:
    static HGLOBAL CopyWithDropPoint(HGLOBAL block, POINT point)
    {
        const SIZE_T size = GlobalSize(block);
        if (size < sizeof(DROPFILES))
            return nullptr;
        const void* source = GlobalLock(block);
        if (!source)
            return nullptr;
        HGLOBAL copy = GlobalAlloc(GMEM_MOVEABLE, size);
        auto* target = copy ? static_cast<DROPFILES*>(GlobalLock(copy)) : nullptr;
        if (target) {
            std::memcpy(target, source, size);
            target->pt = point;
            target->fNC = FALSE;
            GlobalUnlock(copy);
        } else if (copy) {
            GlobalFree(copy);
            copy = nullptr;
        }
        GlobalUnlock(block);
        return copy;
    }
};

CFileDropBridge* CreateFileDropBridge(HWND window)
{
    auto* bridge = new CFileDropBridge();
    if (!bridge->Register(window)) {
        delete bridge;
        return nullptr;
    }
    return bridge;
}

void DestroyFileDropBridge(CFileDropBridge*& bridge)
{
    delete bridge; // the destructor revokes the registration
    bridge = nullptr;
}
