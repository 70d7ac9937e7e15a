// The one reader of dropped-files blocks (CF_HDROP). A block comes from any program: its header
// may point outside it and its names may have no end, so nothing here trusts it the way the
// shell's own reader does; every name is read in a single pass over the block.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <cstddef>
#include <string>
#include <vector>

struct SDroppedFiles {
    std::vector<std::wstring> names; // in the block's order
    POINT point{-1, -1};             // the drop point in client coordinates, or -1, -1
    size_t unitsRead = 0;            // characters looked at: the work the reading took
};

// The names of a block of `size` bytes: the header must lie inside it, the names start inside it
// after the header, and a name that does not end inside the block is left out with all after it.
// Wide and narrow (ANSI code page) names are read.
SDroppedFiles ReadDroppedFilesBlock(const void* block, size_t size);
// The same for a memory handle (the block is not released).
SDroppedFiles ReadDroppedFiles(HDROP drop);
