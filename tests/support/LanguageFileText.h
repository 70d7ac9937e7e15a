// The texts of a shipped language file, read as plain text for the tests that compare windows
// with them.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace testsupport {

// key=value pairs of the named sections of a language file (escapes as the program writes them).
std::map<std::wstring, std::wstring> ReadLanguageSections(const std::wstring& file,
                                                          const std::vector<std::wstring>& sections);

} // namespace testsupport
