// Conversions between UTF-16 and narrow text.
#include "common/StringConv.h"

#include <windows.h>

#include <algorithm>

namespace nsWin {

namespace {

std::string FromWide(UINT codePage, std::wstring_view text)
{
    if (text.empty())
        return {};
    const int size =
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string result(size > 0 ? size : 0, '\0');
    if (size > 0)
        WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr,
                            nullptr);
    return result;
}

std::wstring ToWide(UINT codePage, std::string_view text)
{
    if (text.empty())
        return {};
    const int size = MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(size > 0 ? size : 0, L'\0');
    if (size > 0)
        MultiByteToWideChar(codePage, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

template <typename Char>
void CopyBoundedImpl(Char* target, size_t capacity, std::basic_string_view<Char> text)
{
    if (!target || capacity == 0)
        return;
    const size_t count = std::min(capacity - 1, text.size());
    std::copy_n(text.data(), count, target);
    target[count] = Char{};
}

} // namespace

std::string WideToUtf8(std::wstring_view text)
{
    return FromWide(CP_UTF8, text);
}
std::wstring Utf8ToWide(std::string_view text)
{
    return ToWide(CP_UTF8, text);
}
std::string WideToAnsi(std::wstring_view text)
{
    return FromWide(CP_ACP, text);
}
std::wstring AnsiToWide(std::string_view text)
{
    return ToWide(CP_ACP, text);
}

void CopyBounded(wchar_t* target, size_t capacity, std::wstring_view text)
{
    CopyBoundedImpl(target, capacity, text);
}
void CopyBounded(char* target, size_t capacity, std::string_view text)
{
    CopyBoundedImpl(target, capacity, text);
}

} // namespace nsWin
