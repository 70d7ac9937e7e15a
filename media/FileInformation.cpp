#include "media/FileInformation.h"

std::wstring CFileInformation::GetFullPath() const
{
    if (m_folder.empty() || m_folder.back() == L'\\')
        return m_folder + m_findData.cFileName;
    return m_folder + L"\\" + m_findData.cFileName;
}
