// A contact sheet of a skin: every skinned dialog of the skin file, built by the skin engine as
// the program builds it, with the pages its APPVIEWS name placed inside it and the program's own
// views (strips, lists, grids) stood in for by drawings of their skin values; then the state
// pictures of the main window's bars side by side. For people who judge the skin by looking.
#pragma once

#include <string>

namespace skingen {

// Shows each dialog on the desktop, copies it from the screen and saves the sheet as PNG.
bool SaveSkinContactSheet(const std::wstring& skinFile, const std::wstring& pngPath);

} // namespace skingen
