// Scratch template folders for the template and title tests: files written from short texts.
#pragma once

#include <windows.h>

#include <string>

#include "tests/support/TestFiles.h"

namespace templatetest {

// Writes UTF-8 text, creating the folders on the way (relative paths use backslashes).
void WriteFile(const testsupport::ScratchFolder& root, const std::wstring& relativePath, const std::string& text);
// Makes a folder below the root, with its parents.
void MakeFolder(const testsupport::ScratchFolder& root, const std::wstring& relativePath);

// A TrueType font in a family of its own: DejaVu Sans with "DejaVu" renamed to a six-letter
// word in every name, so that no installed font can stand in for it.
std::string RenamedDejaVuSans(const char (&sixLetters)[7]);

// A solid picture of the given size and ARGB colour saved as PNG.
bool WriteSolidPng(const std::wstring& path, int width, int height, DWORD argb);

} // namespace templatetest
