// The installed GDI+ image encoders: finding one by MIME type (GDI+ must be started).
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <string>

// The class identifier of the installed image encoder whose MIME type is exactly `mimeType`.
// False when there are no encoders, the list cannot be had, or none matches.
bool GetImageEncoderClsid(const wchar_t* mimeType, CLSID* clsid);

// Saves with the encoder of the MIME type and no encoder parameters.
bool SaveImageWithEncoder(Gdiplus::Image& image, const std::wstring& path, const wchar_t* mimeType);
