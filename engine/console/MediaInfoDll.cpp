// The MediaInfo library bound at run time.
#include "engine/console/MediaInfoDll.h"

#include "common/Helpers.h"

#include <climits>
#include <cwchar>
#include <string>

namespace {

constexpr int kInfoText = 1;
constexpr int kSearchByName = 0;

} // namespace

CMediaInfoDll::CMediaInfoDll(const wchar_t* filePath)
{
    if (Load())
        m_opened = Open(filePath);
}

CMediaInfoDll::~CMediaInfoDll()
{
    if (m_handle) {
        m_close(m_handle);
        // Close only closes the file; the library's own delete frees the handle.
        if (m_delete)
            m_delete(m_handle);
        m_handle = nullptr;
    }
}

bool CMediaInfoDll::Load()
{
    if (!m_library.IsLoaded() && !m_library.Load((GetModuleFolder() + L"MediaInfo.dll").c_str()))
        return false;
    if (m_handle)
        return true;
    m_new = m_library.Proc<NewFunction>("MediaInfo_New");
    m_open = m_library.Proc<OpenFunction>("MediaInfo_Open");
    m_get = m_library.Proc<GetFunction>("MediaInfo_Get");
    m_close = m_library.Proc<HandleFunction>("MediaInfo_Close");
    m_delete = m_library.Proc<HandleFunction>("MediaInfo_Delete");
    if (!m_new || !m_open || !m_get || !m_close)
        return false;
    m_handle = m_new();
    return m_handle != nullptr;
}

bool CMediaInfoDll::Open(const wchar_t* filePath)
{
    if (!m_handle || !filePath)
        return false;
    return m_open(m_handle, filePath) != 0;
}

namespace {

// A length too long for an int is no length the program can count with.
int AsIntLength(long long value)
{
    return value > 0 && value <= INT_MAX ? static_cast<int>(value) : 0;
}

} // namespace

long long CMediaInfoDll::ReadNumber(int streamKind, const wchar_t* parameter) const
{
    if (!m_handle)
        return 0;
    const wchar_t* text = m_get(m_handle, streamKind, 0, parameter, kInfoText, kSearchByName);
    if (!text)
        return 0;
    // wcstoll gives LLONG_MAX for a number past 64 bits: still beyond every bound.
    const long long value = std::wcstoll(text, nullptr, 10);
    return value > 0 ? value : 0;
}

int CMediaInfoDll::GetDuration() const
{
    return AsIntLength(ReadNumber(kStreamGeneral, L"Duration"));
}

int CMediaInfoDll::GetVideoDuration() const
{
    return AsIntLength(ReadNumber(kStreamVideo, L"Duration"));
}

int CMediaInfoDll::GetAudioStreamCount() const
{
    return StreamCount(L"AudioCount");
}

int CMediaInfoDll::GetVideoStreamCount() const
{
    return StreamCount(L"VideoCount");
}

int CMediaInfoDll::StreamCount(const wchar_t* parameter) const
{
    if (!m_handle)
        return -1;
    const long long count = ReadNumber(kStreamGeneral, parameter);
    return count <= INT_MAX ? static_cast<int>(count) : 0;
}
