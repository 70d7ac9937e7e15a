// The contact sheet: a heading row of fractions, then one row per source row with its label and a
// cell per fraction, every cell the rendered frame shrunk by area averaging.
#pragma once

#include <string>
#include <vector>

#include "tools/lookbook/LookbookRows.h"

struct SLookbookLayout {
    int renderWidth = 640; // frames are drawn at this size, then shrunk into the cells
    int renderHeight = 360;
    int cellWidth = 224;
    int cellHeight = 126;
    std::vector<double> fractions = {0.0, 0.25, 0.5, 0.75, 1.0};
};

// Renders every row of every source and saves the sheet as a PNG. False with a message on failure.
bool WriteLookbookSheet(const std::vector<ILookbookRows*>& sources, const SLookbookLayout& layout,
                        const std::wstring& pngPath, std::wstring& error);
