// The export dialog's share page as the dialog sees it: the dialog hands it the dispatcher and
// the output file, and reads the upload's title and description back before a run.
#pragma once

#include <string>

#include "shell/dialogs/SkinDialogInfo.h"

class CCreateVideoDispat;

struct ISharePage {
    virtual void SetDispatcher(CCreateVideoDispat* dispatcher) = 0;
    // The export dialog that holds the page; its "BtnUpload" and "BtnSaveVideo" follow the page.
    virtual void SetOwner(CSkinDialogInfoEx* owner) = 0;
    // The export dialog's output path; with lock, create-and-upload is on and the file fixed.
    virtual void SetOutputFile(const std::wstring& path, bool lock) = 0;
    virtual void GetTitleAndDescription(std::wstring& title, std::wstring& description) = 0;

protected:
    ~ISharePage() = default;
};
