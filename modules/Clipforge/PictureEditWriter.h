// Making and saving the edited picture: the upright picture turned and cut as the editor's state
// says, written under a new name beside the user's file, or in the program's data folder when
// that folder takes no new file. The user's file is never written.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <memory>
#include <string>
#include <vector>

#include "modules/Clipforge/PictureEditModel.h"

// The upright picture turned and cropped; null when the picture cannot be drawn.
std::unique_ptr<Gdiplus::Bitmap> RenderEditedPicture(Gdiplus::Bitmap& upright, const CPictureEditModel& model);

// "NAME-edited.EXT" in the folder, or "NAME-edited-2.EXT" and on, the first that names nothing yet.
// PNG, GIF, BMP and TIFF pictures become PNG (nothing lost); everything else JPEG, keeping a JPEG's
// own extension. Empty when no such name fits MAX_PATH.
std::wstring NewEditedPictureName(const std::wstring& folder, const std::wstring& sourcePath);

// Saves the picture under a new name in the first of the folders that takes it (a missing folder
// is created). The path written, or empty when no folder took it.
std::wstring SaveEditedPicture(Gdiplus::Bitmap& picture, const std::wstring& sourcePath,
                               const std::vector<std::wstring>& folders);
