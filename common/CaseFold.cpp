// ASCII case folding for names, independent of the process locale.
#include "common/CaseFold.h"

namespace nsWin {

int CompareNoCase(std::wstring_view a, std::wstring_view b)
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        const wchar_t x = FoldAsciiCase(a[i]);
        const wchar_t y = FoldAsciiCase(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool EqualsNoCase(std::wstring_view a, std::wstring_view b)
{
    return a.size() == b.size() && CompareNoCase(a, b) == 0;
}

int CompareNoCase(const wchar_t* a, const wchar_t* b)
{
    return CompareNoCase(std::wstring_view(a ? a : L""), std::wstring_view(b ? b : L""));
}

bool EqualsNoCase(const wchar_t* a, const wchar_t* b)
{
    return EqualsNoCase(std::wstring_view(a ? a : L""), std::wstring_view(b ? b : L""));
}

} // namespace nsWin
