// Taking a new file's name for an edited copy: the folder is made when missing, and the name is
// created empty at once, which both proves the folder takes a new file and keeps the name ours.
#pragma once

#include <functional>
#include <string>

// The path taken in the folder, or empty when the folder gives no name or takes no new file.
std::wstring ReserveNewFileIn(const std::wstring& folder,
                              const std::function<std::wstring(const std::wstring&)>& nameIn);
