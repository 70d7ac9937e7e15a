// The MediaInfo library bound at run time.
#include "engine/console/MediaInfoDll.h"

#include "common/Helpers.h"

#include <cwchar>
#include <string>

namespace {

constexpr int kStreamGeneral = 0;
constexpr int kStreamVideo = 1;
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

int CMediaInfoDll::GetDuration() const
{
    if (!m_handle)
        return 0;
    const wchar_t* text = m_get(m_handle, kStreamGeneral, 0, L"Duration", kInfoText, kSearchByName);
    return text ? static_cast<int>(std::wcstol(text, nullptr, 10)) : 0;
}

int CMediaInfoDll::GetVideoDuration() const
{
    if (!m_handle)
        return 0;
    const wchar_t* text = m_get(m_handle, kStreamVideo, 0, L"Duration", kInfoText, kSearchByName);
    return text ? static_cast<int>(std::wcstol(text, nullptr, 10)) : 0;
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
    const wchar_t* text = m_get(m_handle, kStreamGeneral, 0, parameter, kInfoText, kSearchByName);
    return text ? static_cast<int>(std::wcstol(text, nullptr, 10)) : 0;
}
