// The upload library's object, made by its "DllCreateObject" export.
#pragma once

// Called from the library's own thread, any number of times.
typedef void (*SocialPostProgressCallback)(void* context, double total, double done);

struct ISocialPost {
    // ANSI buffers; the library writes a zero-terminated result, non-empty when the video was
    // uploaded. The call returns when the upload has ended (or was cancelled): 0 when it was
    // uploaded, else a negative HRESULT. The title is read up to 511 bytes, the description up
    // to 4095 and the path up to 259.
    virtual int UploadVideo(const char* title, const char* description, const char* filePath, char* result,
                            int* resultSize, void* context, SocialPostProgressCallback progress) = 0;
    // Ends every upload under way on this object, cooperatively: their progress callbacks are
    // detached at once (a callback under way is waited for, so none follows this call's
    // return; do not call it while holding a lock that the callback takes), their transfers
    // stop, and their UploadVideo calls return with an empty result. Returns how many uploads
    // it cancelled; an upload that starts afterwards is not affected, so a caller that may race
    // with the start of its upload calls it again until its UploadVideo has returned.
    virtual int Cancel() = 0;
    // Why the last upload that ended did not happen (empty after a success), cut to
    // capacity - 1 characters and terminated; returns the full length. Never holds the token.
    virtual int GetLastFailure(wchar_t* text, int capacity) = 0;

protected:
    ~ISocialPost() = default;
};

typedef ISocialPost* (*DllCreateObjectFunction)();
