// Saving GDI+ pictures of titles (thumbnails, contact sheets) with one of the installed encoders.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <string>

// The class id of the encoder for a MIME type such as "image/png"; false when there is none.
bool FindImageEncoder(const wchar_t* mimeType, CLSID& encoder);
// Saves with the encoder of the MIME type and no parameters.
bool SaveImageFile(Gdiplus::Image& image, const std::wstring& path, const wchar_t* mimeType);
