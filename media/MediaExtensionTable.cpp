// Typing by extension: the stored order matters, the first equal row wins.
#include "media/MediaExtensionTable.h"

#include <windows.h>

#include <cwchar>
#include <cwctype>

const SMediaExtension kMediaExtensionTable[kMediaExtensionCount] = {
    {L".bmp", 1},
    {L".jpg", 2},
    {L".jpeg", 2},
    {L".jpe", 2},
    {L".gif", 3},
    {L".png", 4},
    {L".tif", 5},
    {L".tiff", 5},
    {L".wmf", 7},
    {L".emf", 8},
    {L".avi", 10},
    {L".mp4", 9},
    {L".wmv", 12},
    {L".3gp", 11},
    {L".mov", 13},
    {L".mpg", 14},
    {L".flv", 15},
    {L".asf", 16},
    {L".mpeg", 25},
    {L".mkv", 18},
    {L".rmvb", 19},
    {L".dat", 20},
    {L".RM", 21},
    {L".DIVX", 22},
    {L".MPE", 23},
    {L".M1V", 24},
    {L".MPV2", 25},
    {L".VOB", 26},
    {L".3G2", 27},
    {L".M2TS", 28},
    {L".MTS", 29},
    {L".M4V", 30},
    {L".DV", 31},
    {L".DVR-MS", 32},
    {L".WEBM", 33},
    {L".MPV", 34},
    {L".NUT", 35},
    {L".NSV", 36},
    {L".H261", 37},
    {L".H264", 38},
    {L".TS", 39},
    {L".MP3", 40},
    // Music the music strip plays besides MP3: the encoder reads them all.
    {L".OGG", 41},
    {L".FLAC", 42},
    {L".WAV", 43},
    {L".M4A", 44},
};

const wchar_t* MediaExtensionOf(const wchar_t* text)
{
    if (!text)
        return nullptr;
    const wchar_t* dot = std::wcsrchr(text, L'.');
    if (!dot || dot == text)
        return nullptr;
    return dot;
}

int MediaTypeCodeOf(const wchar_t* text)
{
    const wchar_t* extension = MediaExtensionOf(text);
    if (!extension)
        return 0;
    for (const SMediaExtension& row : kMediaExtensionTable) {
        if (CompareStringOrdinal(extension, -1, row.extension, -1, TRUE) == CSTR_EQUAL)
            return row.code;
    }
    return 0;
}

int MediaKindOfCode(int code)
{
    if (code == 0)
        return -1;
    if (code >= 1 && code <= 8)
        return 0;
    if (code >= kFirstMusicCode && code <= kLastMusicCode)
        return 2;
    return 1;
}

std::wstring MusicFilePatterns()
{
    std::wstring patterns;
    for (const SMediaExtension& row : kMediaExtensionTable) {
        if (MediaKindOfCode(row.code) != 2)
            continue;
        if (!patterns.empty())
            patterns += L';';
        patterns += L'*';
        for (const wchar_t* c = row.extension; *c; ++c)
            patterns += static_cast<wchar_t>(std::towlower(*c));
    }
    return patterns;
}
