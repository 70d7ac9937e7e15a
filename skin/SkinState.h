// The skin engine's process-wide state: the three managers, the current skin file, the metrics
// of the list popup and the Windows version class.
#pragma once

#include "skin/SkinEnums.h"
#include "skin/SkinFonts.h"
#include "skin/SkinImageList.h"

#include <string>

namespace nsSkin {

CSkinImageListManager& GetImageListManager();
CSkinEnumManager& GetEnumManager();
CSkinFontManager& GetFontManager();

// The skin file path set last (empty before the first).
const std::wstring& GetSkinFilePath();
// The managers' part of a dialog's SetSkin: a path that differs (case-sensitively) from the
// current one reloads the image list (from skin.ini of its folder), the enumerations and the
// fonts (from the file itself); the path becomes current. True when the managers were reloaded.
bool SetSkinFile(const std::wstring& path);

// The enum manager's text for a bound value.
std::wstring GetSkinEnumItem(const std::wstring& name, int value);

// Read once, for the list popup.
struct SSkinMetrics {
    int popupRowHeight;    // SM_CYMENUSIZE
    int popupTextMargin;   // SM_CXMENUSIZE
    int borderWidth;       // SM_CXBORDER
    int borderHeight;      // SM_CYBORDER
    int scrollArrowHeight; // SM_CYVSCROLL
};
const SSkinMetrics& GetSkinMetrics();

// The Windows version class (popups are translucent from 7 on); 0 when the version is unknown.
int GetOSVersionClass();
int ClassifyOSVersion(DWORD platformId, DWORD major, DWORD minor);

} // namespace nsSkin
