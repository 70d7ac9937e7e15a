// What the title navigation tests share: packages of a title folder, a template folder of the
// test's own for the download manager, a progress window that records its failure message
// instead of showing a box, a title editor stand-in and screen pictures.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/records/TitleProfile.h"
#include "interfaces/MediaEditor.h"
#include "shell/views/progress/TotalProcessPosWnd.h"
#include "shell/views/titlenav/TemplatePackage.h"
#include "tests/support/ScreenShots.h"
#include "tests/support/TestFiles.h"

namespace titlenavtest {

// The "Template.xml" of a title folder "Title\<id>" with one title of that id and its picture.
std::string TitleFolderXml(int id, const std::wstring& description);
// A package of that folder: Template.xml and a small PNG "back.png", and `extraFolders` more
// folders of one small picture each.
std::string TitlePackage(int id, const std::wstring& description = L"Downloaded", int extraFolders = 0);
// A file:// address of a local path.
std::wstring FileUrl(const std::wstring& path);

// A template folder of the test's own, given to the download manager while the object lives.
class CTemplateFolder {
public:
    CTemplateFolder();
    ~CTemplateFolder();
    CTemplateFolder(const CTemplateFolder&) = delete;
    CTemplateFolder& operator=(const CTemplateFolder&) = delete;

    const std::wstring& Path() const { return m_path; } // without a trailing backslash
    // Every file and folder under it, relative, sorted.
    std::vector<std::wstring> Contents() const;

private:
    testsupport::ScratchFolder m_scratch;
    std::wstring m_path;
    std::wstring m_previous;
};

// Every file and folder (or every folder) below the root (with its trailing backslash), relative,
// in the spelling the file system keeps, sorted.
std::vector<std::wstring> EntriesBelow(const std::wstring& root, bool foldersOnly);

// The "Download" window recording its failure messages instead of showing a box; `onProgress`
// hears every percentage reported to it, on the reporting thread.
class CQuietProgressWnd final : public CTotalProcessPosWnd {
public:
    std::vector<std::wstring> failures;
    std::function<void(int percent)> onProgress;

    void OnProgress(int percent) override
    {
        if (onProgress)
            onProgress(percent);
        CTotalProcessPosWnd::OnProgress(percent);
    }

protected:
    void ShowFailure(const std::wstring& text) override { failures.push_back(text); }
};

// Returns a copy of the title it is given with the texts it was set up with, or nothing.
class CStubEditor final : public IMediaEditor {
public:
    bool answer = true;
    std::vector<SC_Title_Text> texts;
    int titleCalls = 0;
    int lastTitleId = 0;

    HRESULT EditVideo(wchar_t*, SIZE) override { return E_NOTIMPL; }
    HRESULT EditPicture(wchar_t*) override { return E_NOTIMPL; }
    const SC_Title_Profile* EditTitle(const SC_Title_Profile* title) override
    {
        ++titleCalls;
        lastTitleId = title ? title->id : 0;
        if (!answer || !title)
            return nullptr;
        m_edited = std::make_unique<SC_Title_Profile>(*title);
        m_edited->texts = texts;
        return m_edited.get();
    }

private:
    std::unique_ptr<SC_Title_Profile> m_edited;
};

// Runs a step once a thread timer fires inside whatever modal loop is running then.
class CLater {
public:
    explicit CLater(std::function<void()> step, UINT ms = 30) : m_step(std::move(step))
    {
        s_current = this;
        m_timer = SetTimer(nullptr, 0, ms, &CLater::Fire);
    }
    ~CLater()
    {
        KillTimer(nullptr, m_timer);
        s_current = nullptr;
    }
    CLater(const CLater&) = delete;
    CLater& operator=(const CLater&) = delete;

private:
    static void CALLBACK Fire(HWND, UINT, UINT_PTR, DWORD)
    {
        CLater* self = s_current;
        if (!self || !self->m_step)
            return;
        auto step = std::move(self->m_step);
        self->m_step = nullptr;
        step();
    }
    static inline CLater* s_current = nullptr;
    std::function<void()> m_step;
    UINT_PTR m_timer = 0;
};

using testsupport::SaveScreenPng;
using testsupport::ShotPath;

} // namespace titlenavtest
