// What the user-interface module's start-up does with the title navigation: the shared
// "Download" progress window, and the title navigation dialog run modally.
#pragma once

#include <windows.h>

#include "interfaces/MediaEditor.h"
#include "interfaces/ProductInfo.h"
#include "shell/dialogs/ViewBlock.h"

class CSkinDialogEx;

namespace nsTitleNav {

// Makes the process's download progress window once and gives it to the download manager.
void CreateDownloadProgress(const SViewLinks& block);

// Runs the title navigation dialog over the main dialog: 1 go on, 2 quit. The chosen title goes
// to the title card among the main dialog's views.
INT_PTR RunTitleNavigation(const SViewLinks& block, CSkinDialogEx* mainDialog, IMediaEditor* editor,
                           IProductInfo* product);

} // namespace nsTitleNav
