// The multipart form of a video upload: the title and description fields, then the file as the
// field "source". The file's bytes go between head and tail.
#pragma once

#include <string>

struct SMultipartBody {
    std::string boundary;
    std::string head;
    std::string tail;

    std::wstring ContentTypeHeader() const;
};

// Texts in UTF-8; empty fields are left out. The file name is cleaned of quotes and line breaks.
SMultipartBody BuildMultipartBody(const std::string& title, const std::string& description,
                                  const std::string& fileName);

// A boundary of random hex digits that the content is not expected to hold.
std::string MakeMultipartBoundary();
