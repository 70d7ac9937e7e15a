// A list control that drags its selected rows out as a file list (CF_HDROP) and takes file lists
// dropped on it. While a drag runs, a drag image made by the derived class follows the cursor
// over the whole screen, moved by a thread of the control's own.
#pragma once

#include "media/MessageThread.h"

#include "classlib/CommonControls.h"
#include "classlib/OleDragDrop.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class COleDragListCtrl : public CListCtrl {
public:
    COleDragListCtrl();
    ~COleDragListCtrl() override;

    class CListCtrlDropTarget : public COleDropTarget {
    public:
        explicit CListCtrlDropTarget(COleDragListCtrl& owner) : m_owner(owner) {}
        DROPEFFECT OnDragEnter(HWND window, IDataObject* data, DWORD keyState, POINT point) override;
        DROPEFFECT OnDragOver(HWND window, IDataObject* data, DWORD keyState, POINT point) override;
        BOOL OnDrop(HWND window, IDataObject* data, DROPEFFECT effect, POINT point) override;

    private:
        COleDragListCtrl& m_owner;
    };

    // File lists are taken as copies, within what the source allows: a source that also allows a
    // move must never be told to delete the user's originals.
    virtual DROPEFFECT OnDragOver(IDataObject* data, DWORD keyState, POINT point, DWORD allowedEffects);
    virtual LRESULT OnEndDrag(DROPEFFECT effect);
    virtual std::wstring GetItemPath(int index);
    virtual void OnFilesDropped(const std::vector<std::wstring>& names);
    // The image the drag shows (the control takes it over) and its hot spot; null for none.
    virtual HIMAGELIST CreateDragImage(POINT* hotSpot);
    virtual HBITMAP GetItemBitmap(int index);
    virtual BOOL OnDragStarting() { return TRUE; }
    // On the drag-image thread, at every tick while dragging.
    virtual BOOL OnDragTick() { return TRUE; }
    virtual BOOL OnDragFinished() { return TRUE; }

    bool IsDragging() const { return m_dragging != 0; }
    // The effect of the last drag started here (DROPEFFECT_NONE when none ran).
    DROPEFFECT GetLastDragEffect() const { return m_lastEffect; }

protected:
    int OnCreate(CREATESTRUCTW* create) override;
    void OnDestroy() override;
    void OnLButtonDown(UINT flags, POINT point) override;
    void OnDropFiles(HDROP drop) override;
    bool OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;

    // Names of the block in the order the drag carries them (the block is not released).
    static std::vector<std::wstring> ReadNames(HDROP drop);
    LRESULT BeginDrag(const NMLISTVIEW& notice);
    void StepDragImage(bool stop);
    void RememberPress(POINT point);

    POINT m_pressPoint{};
    DWORD m_pressTime = 0;
    int m_pressScroll = 0;

private:
    void DragThreadLoop();
    // Adds where the drag image lies with the cursor at the point (the lock is held).
    void NoteImagePlace(POINT cursor);

    CListCtrlDropTarget m_dropTarget;
    std::atomic<LONG> m_dragging{0};
    std::mutex m_dragLock; // the drag image and the cursor noted for it
    HIMAGELIST m_dragImage = nullptr;
    POINT m_lastCursor{};
    POINT m_dragHotSpot{};
    SIZE m_dragImageSize{};
    RECT m_dragPassed{}; // on the screen, every place the drag image was shown at
    CMessageThread m_dragThread;
    DROPEFFECT m_lastEffect = DROPEFFECT_NONE;
};
