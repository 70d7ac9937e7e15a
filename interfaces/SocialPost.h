// The upload library's object, made by its "DllCreateObject" export.
#pragma once

// Called from the library's own thread, any number of times.
typedef void (*SocialPostProgressCallback)(void* context, double total, double done);

struct ISocialPost {
    // ANSI buffers; the library writes a zero-terminated result, non-empty when the video was uploaded.
    virtual int UploadVideo(const char* title, const char* description, const char* filePath, char* result,
                            int* resultSize, void* context, SocialPostProgressCallback progress) = 0;

protected:
    ~ISocialPost() = default;
};

typedef ISocialPost* (*DllCreateObjectFunction)();
