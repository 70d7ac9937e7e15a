// A failure line of the production that names a file or a slide ("Error media file: C:\a.jpg!")
// is translated by its pattern, with the name put in afterwards: the name is never part of what
// is looked up, nor used as a format.
#pragma once

#include <functional>
#include <string>

using LineTranslator = std::function<std::wstring(const std::wstring&)>;

// The line in the user's language; a line of no known pattern is translated whole, a reason line
// ("\u2022 name: reason") keeps its name and has its reason translated. Blanks at its end are
// dropped.
std::wstring TranslateFailureLine(const std::wstring& line, const LineTranslator& translate);
