// GDI+ helpers shared by the media file's decode, property and save paths.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <memory>

// The file as a GDI+ bitmap; null when it cannot be opened or decoded.
std::unique_ptr<Gdiplus::Bitmap> OpenGdiplusBitmap(const wchar_t* path);
