#include "media/ThumbPathIndex.h"

#include <windows.h>

CThumbPathIndex::CThumbPathIndex(long long* comparisons)
    : m_positions(0, std::hash<std::wstring>{}, SCountingEqual{comparisons})
{
}

bool CThumbPathIndex::SCountingEqual::operator()(const std::wstring& a, const std::wstring& b) const
{
    if (comparisons)
        ++*comparisons;
    return a == b;
}

std::wstring CThumbPathIndex::KeyOf(const wchar_t* path)
{
    std::wstring key = path ? path : L"";
    if (!key.empty())
        CharUpperBuffW(key.data(), static_cast<DWORD>(key.size()));
    return key;
}

void CThumbPathIndex::Add(const wchar_t* path, int position)
{
    if (path)
        m_positions[KeyOf(path)].push_back(position);
}

const std::vector<int>* CThumbPathIndex::Find(const wchar_t* path) const
{
    if (!path)
        return nullptr;
    const auto found = m_positions.find(KeyOf(path));
    return found == m_positions.end() ? nullptr : &found->second;
}
