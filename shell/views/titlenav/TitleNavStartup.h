// What the user-interface module's start-up does with the title navigation: the shared
// "Download" progress window, and the title navigation dialog run modally.
#pragma once

#include <windows.h>

#include "interfaces/MediaEditor.h"
#include "interfaces/ProductInfo.h"
#include "shell/dialogs/ViewBlock.h"
#include "shell/views/ProgressWindow.h"
#include "shell/views/TitleCard.h"

namespace nsTitleNav {

// Makes the process's download progress window once and gives it to the download manager.
void CreateDownloadProgress(const SViewLinks& block, const ProgressWindowMaker& make);

// Runs the title navigation dialog: 1 go on, 2 quit. The chosen title goes to the card (none:
// nowhere).
INT_PTR RunTitleNavigation(const SViewLinks& block, ITitleCard* card, IMediaEditor* editor, IProductInfo* product);

} // namespace nsTitleNav
