// The OLE side of DragAcceptFiles: a drop target that turns an OLE drop of a file list into the
// WM_DROPFILES that a window accepting files expects. Windows' OLE does this itself for such
// windows; Wine's drops them, so every accepting window registers this bridge.
#pragma once

#include <windows.h>

class CFileDropBridge;

// Null when OLE is not initialised on the thread or the window has a drop target already.
CFileDropBridge* CreateFileDropBridge(HWND window);
// Revokes and frees the bridge; the pointer is cleared.
void DestroyFileDropBridge(CFileDropBridge*& bridge);
