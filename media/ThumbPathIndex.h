// Finding the viewer's entries by path without comparing each path with every entry: a batch of
// paths then costs its own length plus the entries, not their product. Paths compare as the file
// system does, case ignored.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

class CThumbPathIndex {
public:
    // Every path comparison the index makes is added to *comparisons when it is given.
    explicit CThumbPathIndex(long long* comparisons = nullptr);

    void Add(const wchar_t* path, int position);
    // The positions showing the path, in the order they were added; NULL when none does.
    const std::vector<int>* Find(const wchar_t* path) const;
    bool Contains(const wchar_t* path) const { return Find(path) != nullptr; }

private:
    struct SCountingEqual {
        long long* comparisons = nullptr;
        bool operator()(const std::wstring& a, const std::wstring& b) const;
    };
    static std::wstring KeyOf(const wchar_t* path);

    std::unordered_map<std::wstring, std::vector<int>, std::hash<std::wstring>, SCountingEqual> m_positions;
};
