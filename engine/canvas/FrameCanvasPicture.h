// Pictures on canvases: loading a picture file and drawing it fitted on a black canvas of the output size.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <memory>
#include <string>

#include "common/PictureFile.h"
#include "engine/canvas/FrameCanvas.h"

// Replaces the pixels of `target` (canvas coordinates; the part outside the canvas is dropped) with
// the whole picture composed over black: area-averaged where it is drawn smaller, scaled by GDI+
// where it is drawn larger.
void DrawPictureIntoRect(Gdiplus::Bitmap& picture, CFrameCanvas& canvas, const RECT& target);

// Clears the canvas to opaque black and draws the picture where FitPictureToFrame places it.
void DrawPictureFitted(Gdiplus::Bitmap& picture, CFrameCanvas& canvas);

// Makes `canvas` a black width x height canvas with the picture file fitted on it. False when the
// picture could not be loaded (the canvas is then black) or the canvas could not be made.
bool BuildPictureCanvas(const std::wstring& path, int width, int height, CFrameCanvas& canvas);
