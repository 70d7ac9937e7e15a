// The share page inside the export dialog from the default skin: the output file it is given,
// the texts that go with the upload, choosing a file with create-and-upload off, and an upload
// run now in its progress window, to its end and cancelled.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>

#include "engine/production/CreateVideoDispat.h"
#include "interfaces/SocialPost.h"
#include "shell/views/export/DeviceWnd.h"
#include "shell/views/export/ExportFileWnd.h"
#include "shell/views/progress/TotalProcessPosWnd.h"
#include "shell/views/upload/FaceBookUploadWnd.h"
#include "tests/classlib/WindowTestSupport.h"
#include "tests/engine/profile_runs/ShippedProfiles.h"
#include "tests/shell/views/export/ExportTestSupport.h"
#include "tests/shell/views/export/FakeUpload.h"
#include "tests/shell/views/profiles/PopupTestSupport.h"
#include "tests/support/TestFiles.h"
#include "tests/support/Waits.h"

using namespace exporttest;

namespace {

// The page's progress window, which the tests' factory makes as the module does.
CTotalProcessPosWnd* ProgressOf(CFaceBookUploadWnd& page)
{
    return dynamic_cast<CTotalProcessPosWnd*>(page.GetProgressWindow());
}

// Cuts trailing spaces only: "Sea  " has its last other character at index 2, so three characters
// are kept. A text of nothing but spaces gives an empty string.
std::string Trimmed(const std::string& text)
{
    const size_t end = text.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// Each test gets the export dialog open on its share tab, wired to shell doubles, a dispatcher
// with the fake upload, and its own empty output folder. The tests read the results from the
// shell's named values, from the windows, and from what the fake recorded.
class UploadPage : public testing::Test {
protected:
    void SetUp() override
    {
        popuptest::EnsureGdiplus();
        std::string problem;
        store = profile_runs::ShippedProfileStore(&problem);
        ASSERT_NE(nullptr, store) << problem;
        folder = FreshFolder(L"upload-page-test");
        // Saved before the dialog is made, because the output path the tests expect lies in this
        // folder.
        shell.settings.values[L"lastOutpuFolder"] = folder;
        dispatcher.SetUploadObject(&upload);
        dialog = NewExportDialog();
        dialog->SetDispatcher(&dispatcher);
        dialog->SetViewBlock(shell.Block());
        ASSERT_TRUE(dialog->Create(CSkinDialogEx::kPopupTemplate));
        dialog->ShowWindow(SW_SHOW);
        testwin::PumpPending();
        page = dynamic_cast<CFaceBookUploadWnd*>(dialog->GetFaceBookPage());
        ASSERT_NE(nullptr, page);
        dialog->ProcessCommand(L"BtnFacebook");
        testwin::PumpPending();
    }
    void TearDown() override
    {
        // A failed assertion in SetUp still leads here, so the dialog may be missing or have no
        // window.
        if (dialog && dialog->m_hWnd)
            dialog->DestroyWindow();
        testwin::PumpPending();
    }
    std::wstring Text(const wchar_t* name)
    {
        std::wstring text;
        return shell.executive.GetText(text, name);
    }
    HWND Control(CSkinDialogEx* owner, const wchar_t* name)
    {
        CWnd* control = owner->FindControl(name);
        return control ? control->m_hWnd : nullptr;
    }
    std::wstring OutputPath()
    {
        // The extension follows the start profile: a format of mp4 would give "My Video.mp4" in
        // the test's folder.
        return folder + L"\\My Video." + store->FindProfile(CExportFileWnd::kStartProfileId)->GetFormat();
    }
    // Create-and-upload off and a file chosen: "BtnUpload" is ready.
    void ChooseExistingFile(const std::wstring& file)
    {
        ASSERT_TRUE(testsupport::WriteBytes(file, "video bytes"));
        ::SetForegroundWindow(dialog->m_hWnd);
        // The click is real input and takes effect only once messages are pumped, so each click
        // here is followed by a wait for its result. The switch goes from 2 (on) to 0 (off).
        ClickWindow(Control(page, L"BtnCreateUpload"));
        ASSERT_TRUE(testwin::PumpUntil([&] { return shell.executive.GetValue(L"BtnCreateUpload", 0) == 0; }, 100));
        // Takes the place of the file dialog and must be set before the folder button is clicked.
        // The path is captured by value, since the picker is called after this statement is over.
        page->SetFilePicker([file](HWND, std::wstring& picked) {
            picked = file;
            return true;
        });
        ClickWindow(Control(page, L"BtnFolderF"));
        ASSERT_TRUE(testwin::PumpUntil([&] { return Text(L"editFolderF") == file; }, 100));
    }

    CConvertProfileStore* store = nullptr;
    std::wstring folder;
    SShell shell;
    // Declared before the dispatcher that is given its address, with the dialog after both:
    // members are destroyed in reverse, so dialog and dispatcher go while the upload object still
    // exists.
    CFakeUpload upload;
    CCreateVideoDispat dispatcher;
    std::unique_ptr<CExportFileWnd> dialog;
    CFaceBookUploadWnd* page = nullptr;
};

TEST_F(UploadPage, TheShareTabShowsThePageWithTheComingVideo)
{
    EXPECT_EQ(2, dialog->GetTabState());
    EXPECT_TRUE(::IsWindowVisible(page->m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(dialog->GetDevicePage()->m_hWnd));
    EXPECT_FALSE(::IsWindowVisible(dialog->GetAdvancedPage()->m_hWnd));
    EXPECT_EQ(1, shell.executive.GetValue(L"BtnFacebook", 0));
    EXPECT_EQ(0, shell.executive.GetValue(L"BtnFmt", 0));
    // The path is checked twice, as the shell's value and as the edit's text, since one could
    // change without the other.
    EXPECT_EQ(OutputPath(), Text(L"editFolderF"));
    EXPECT_EQ(OutputPath(), page->FindEdit(L"editFolderF")->GetWindowText());
    EXPECT_EQ(2, shell.executive.GetValue(L"BtnCreateUpload", 0));
    EXPECT_EQ(0, shell.executive.IsEnabled(L"editFolderF"));
    EXPECT_FALSE(::IsWindowEnabled(Control(page, L"BtnFolderF")));
    EXPECT_TRUE(::IsWindowVisible(Control(dialog.get(), L"BtnSaveVideo")));
    EXPECT_NE(nullptr, page->GetDescriptionEdit().m_hWnd);
    EXPECT_NE(nullptr, page->GetProgressWindow());
}

TEST_F(UploadPage, TheTitleAndDescriptionGoWithTheUploadAsTyped)
{
    page->FindEdit(L"editTiltelF")->SetWindowText(L"Holiday");
    page->GetDescriptionEdit().SetWindowText(L"A day at the sea");
    testwin::PumpPending();
    SaveShot(dialog->m_hWnd, L"export-share.png");
    ASSERT_TRUE(dialog->ProcessCommand(L"BtnSaveVideo"));
    EXPECT_EQ(1, dialog->GetResult().uploadFlag);
    EXPECT_EQ(L"Holiday", dialog->GetResult().uploadTitle.Str());
    EXPECT_EQ(L"A day at the sea", dialog->GetResult().uploadDescription.Str());
    EXPECT_EQ(OutputPath(), dialog->GetResult().outputPath);

    // A change of letter case only is still a change.
    dialog->ShowWindow(SW_SHOW);
    // A comparison that ignores case would take this for the title already stored and leave
    // "Holiday" in the result.
    page->FindEdit(L"editTiltelF")->SetWindowText(L"HOLIDAY");
    testwin::PumpPending();
    ASSERT_TRUE(dialog->ProcessCommand(L"BtnSaveVideo"));
    EXPECT_EQ(L"HOLIDAY", dialog->GetResult().uploadTitle.Str());
}

TEST_F(UploadPage, WithCreateAndUploadOffTheUserChoosesAFileAndTheLockedPathComesBack)
{
    ::SetForegroundWindow(dialog->m_hWnd);
    ClickWindow(Control(page, L"BtnCreateUpload"));
    ASSERT_TRUE(testwin::PumpUntil([&] { return shell.executive.GetValue(L"BtnCreateUpload", 0) == 0; }, 100));
    EXPECT_EQ(L"", Text(L"editFolderF"));
    EXPECT_EQ(1, shell.executive.IsEnabled(L"editFolderF"));
    EXPECT_TRUE(::IsWindowEnabled(Control(page, L"BtnFolderF")));
    HWND uploadButton = Control(dialog.get(), L"BtnUpload");
    EXPECT_TRUE(::IsWindowVisible(uploadButton));
    EXPECT_FALSE(::IsWindowEnabled(uploadButton));
    EXPECT_FALSE(::IsWindowVisible(Control(dialog.get(), L"BtnSaveVideo")));
    // Nothing goes up with the video while the switch is off.
    ASSERT_TRUE(dialog->ProcessCommand(L"BtnSaveVideo"));
    EXPECT_EQ(0, dialog->GetResult().uploadFlag);
    dialog->ShowWindow(SW_SHOW);

    // Only the name is given here; no such file is written, and the page is expected to take the
    // path as picked.
    const std::wstring file = folder + L"\\holiday.mp4";
    page->SetFilePicker([file](HWND, std::wstring& picked) {
        picked = file;
        return true;
    });
    ClickWindow(Control(page, L"BtnFolderF"));
    ASSERT_TRUE(testwin::PumpUntil([&] { return Text(L"editFolderF") == file; }, 100));
    EXPECT_EQ(file, page->FindEdit(L"editFolderF")->GetWindowText());
    EXPECT_TRUE(::IsWindowEnabled(uploadButton));
    SaveShot(dialog->m_hWnd, L"export-share-file.png");

    ClickWindow(Control(page, L"BtnCreateUpload"));
    ASSERT_TRUE(testwin::PumpUntil([&] { return shell.executive.GetValue(L"BtnCreateUpload", 0) == 2; }, 100));
    // Switching back on must drop the picked file and show the coming video's path again.
    EXPECT_EQ(OutputPath(), Text(L"editFolderF"));
    EXPECT_FALSE(::IsWindowVisible(uploadButton));
    EXPECT_TRUE(::IsWindowVisible(Control(dialog.get(), L"BtnSaveVideo")));
}

TEST_F(UploadPage, UploadingNowRunsTheProgressWindowUntilTheUploadEnds)
{
    const std::wstring file = folder + L"\\holiday.mp4";
    ChooseExistingFile(file);
    page->FindEdit(L"editTiltelF")->SetWindowText(L"Sea");
    page->GetDescriptionEdit().SetWindowText(L"Waves");
    testwin::PumpPending();
    ClickWindow(Control(dialog.get(), L"BtnUpload"));
    // The click runs the modal progress window; it closes itself when the upload reports its end.
    ASSERT_TRUE(testwin::PumpUntil([&] { return page->GetProgressWindow()->IsDone(); }, 300));
    EXPECT_EQ("Sea", Trimmed(upload.title));
    EXPECT_EQ("Waves", Trimmed(upload.description));
    EXPECT_EQ(std::string(file.begin(), file.end()), Trimmed(upload.file));
    // The progress object outlives its window: IsDone can be read after the handle has gone.
    EXPECT_EQ(nullptr, ProgressOf(*page)->m_hWnd);
    EXPECT_FALSE(dispatcher.IsUploading());
}

TEST_F(UploadPage, CancellingTheUploadEndsItAndSaysSo)
{
    // Makes the fake block until Cancel sets its event, or for 20 seconds at most, so there is a
    // running upload to cancel.
    upload.waitForCancel = true;
    ChooseExistingFile(folder + L"\\holiday.mp4");
    // Has to exist before the upload starts, because the message box it answers would otherwise
    // hold up this thread.
    CMessageBoxAnswerer answerer;
    CTotalProcessPosWnd* progress = ProgressOf(*page);
    // ProcessCommand below does not return until the progress window closes, so the step is set up
    // first and runs inside that window's loop. It returns false, to be called again at the next
    // tick, until the window is visible and has its cancel button.
    OnUiTimer([&] {
        if (!progress->m_hWnd || !::IsWindowVisible(progress->m_hWnd) || !progress->FindControl(L"BtnProgressCancel"))
            return false;
        EXPECT_FALSE(::IsWindowEnabled(dialog->m_hWnd)); // out of reach while the upload runs
        SaveShot(progress->m_hWnd, L"progress-upload.png");
        ClickWindow(progress->FindControl(L"BtnProgressCancel")->m_hWnd);
        return true;
    });
    EXPECT_TRUE(page->ProcessCommand(L"BtnUpload"));
    EXPECT_TRUE(progress->IsDone());
    EXPECT_EQ(nullptr, progress->m_hWnd);
    ASSERT_EQ(1u, answerer.Texts().size());
    EXPECT_EQ(L"Cancelled.", answerer.Texts()[0]);
    EXPECT_GE(upload.cancels.load(), 1);
    // Waits for the upload itself to end, which the closed window alone does not show.
    EXPECT_TRUE(dispatcher.WaitForUpload(testsupport::kPatientWaitMs));
    EXPECT_TRUE(::IsWindowEnabled(dialog->m_hWnd));
}

// The program ends while the upload runs (its quit message ends the progress window's loop): the
// upload is stopped rather than left to run behind the gone window, and nothing shows a message.
TEST_F(UploadPage, AQuitDuringTheUploadStopsIt)
{
    upload.waitForCancel = true;
    ChooseExistingFile(folder + L"\\holiday.mp4");
    CMessageBoxAnswerer answerer;
    CTotalProcessPosWnd* progress = ProgressOf(*page);
    bool quit = false;
    OnUiTimer([&] {
        // A call count above zero shows that UploadVideo has been entered, so the quit arrives
        // during the upload and not before it.
        if (!progress->m_hWnd || !::IsWindowVisible(progress->m_hWnd) || upload.calls.load() == 0)
            return false;
        ::PostQuitMessage(0);
        quit = true;
        return true;
    });
    // Goes into the failure message only: a time near 20000 ms would mean the fake ran out its own
    // wait instead of being cancelled.
    const ULONGLONG start = ::GetTickCount64();
    EXPECT_TRUE(page->ProcessCommand(L"BtnUpload"));
    const ULONGLONG took = ::GetTickCount64() - start;
    MSG message{};
    // Takes the quit message off the queue as well as proving it is there, so that it cannot end a
    // later message loop on this thread. It comes before the assertion below, which could leave
    // the test early.
    EXPECT_TRUE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) << "the quit goes on to the outer loop";
    ASSERT_TRUE(quit) << "the upload ended before it was seen running";
    EXPECT_EQ(nullptr, progress->m_hWnd);
    EXPECT_GE(upload.cancels.load(), 1) << "the upload was not stopped; it ran " << took << " ms";
    // No wait comes first, unlike in the cancel test: the upload must have ended by the time
    // ProcessCommand returns.
    EXPECT_FALSE(dispatcher.IsUploading());
    EXPECT_TRUE(answerer.Texts().empty()) << "no message over a window that is gone";
}

} // namespace
