// A contact sheet of titles for looking at them all at once: one row per title with its frames
// at 0 %, 25 %, 50 % and 100 % of its length.
#pragma once

#include <windows.h>

#include <objidl.h>

#include <gdiplus.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/records/TitleProfile.h"

constexpr int kContactSheetPercents[] = {0, 25, 50, 100};

// The sheet as a bitmap; cells are cellWidth wide and 9/16 of that high, frames fitted into them.
// Null when there is no title or the bitmap cannot be made. GDI+ must be running.
std::unique_ptr<Gdiplus::Bitmap> RenderTitleContactSheet(const std::vector<const SC_Title_Profile*>& titles,
                                                         int cellWidth = 320);

// Every title of the template folder (its Template.xml and title folders) on one sheet, saved as
// PNG. Starts GDI+ itself. False when there was nothing to draw or the file could not be written.
bool SaveTemplateTitleContactSheet(const std::wstring& templateFolder, const std::wstring& pngPath,
                                   int cellWidth = 320);
