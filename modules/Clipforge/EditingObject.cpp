// The editing class object.
#include "modules/Clipforge/EditingObject.h"

#include <shlobj.h>

#include <string>

#include "common/FileSystem.h"
#include "common/Path.h"
#include "common/PictureFile.h"
#include "engine/records/TitleProfile.h"
#include "interfaces/MorviModule.h"
#include "modules/Clipforge/NewEditedFile.h"
#include "modules/Clipforge/PictureEditWriter.h"
#include "modules/Clipforge/PictureEditorDlg.h"
#include "modules/Clipforge/TitleEditorDlg.h"
#include "modules/Clipforge/TrimProgressDlg.h"
#include "modules/Clipforge/VideoEditorDlg.h"
#include "modules/Clipforge/VideoTrimJob.h"
#include "modules/Clipforge/VideoTrimModel.h"

namespace {

// Half a frame at 25 frames a second: a start this close to a key frame is on it.
constexpr int kKeyFrameToleranceMs = 20;

} // namespace

CMediaEditor::~CMediaEditor() = default;

// Nothing that reads the clip runs on this thread: its header is read while a progress window
// shows, the frames come to the editor as they are captured, and the key frames are read in the
// trim's own progress window.
HRESULT CMediaEditor::EditVideo(wchar_t* path, SIZE)
{
    if (!path)
        return E_POINTER;
    const std::wstring clip = path;
    const SEditorServices services = m_services();
    const HWND owner = ::GetActiveWindow();
    const std::wstring encoder = services.programFolder + L"encoder\\ffmpeg.exe";
    SClipFacts facts;
    if (::GetFileAttributesW(clip.c_str()) != INVALID_FILE_ATTRIBUTES) {
        CTrimProgressDlg reading(
            [&](const std::function<void(int)>&, const std::atomic<bool>&) {
                facts = ReadClipHeader(encoder, clip);
                return facts.readable;
            },
            L"Reading your clip", services, owner);
        if (reading.Run() == CTrimProgressDlg::EEnd::Cancelled)
            return S_FALSE;
    }
    if (!facts.readable) {
        ShowEditorMessage(services, owner, L"The video \"%s\" cannot be edited: it is missing or cannot be read.", clip,
                          CVideoEditorDlg::kSection, L"Edit Video");
        return E_FAIL;
    }
    CVideoEditorDlg dialog(clip, facts, services.frameCapture, services, owner);
    if (dialog.DoModal() != IDOK || !dialog.Model().IsChanged())
        return S_FALSE;
    const int start = dialog.Model().Start();
    const int end = dialog.Model().End();
    std::wstring output;
    bool copy = true;
    bool named = true;
    CTrimProgressDlg progress(
        [&](const std::function<void(int)>& report, const std::atomic<bool>& stop) {
            // A start on a key frame can be copied as it is; anywhere else the clip is encoded again.
            if (start > 0)
                copy = CutFallsOnKeyFrame(start, ReadClipFacts(encoder, clip).keyFramesMs, kKeyFrameToleranceMs);
            for (const std::wstring& folder : {nsWin::FolderOf(clip), services.dataFolder}) {
                output = ReserveNewFileIn(folder,
                                          [&](const std::wstring& in) { return NewTrimmedClipName(in, clip, copy); });
                if (!output.empty())
                    break;
            }
            named = !output.empty();
            return named && !stop &&
                   RunTrim(encoder, TrimArguments(clip, output, start, end, copy), end - start, report, stop);
        },
        L"Trimming your clip", services, owner);
    const CTrimProgressDlg::EEnd ended = progress.Run();
    if (!named) {
        ShowEditorMessage(services, owner, L"The trimmed clip of \"%s\" cannot be saved.", clip,
                          CVideoEditorDlg::kSection, L"Edit Video");
        return E_FAIL;
    }
    if (ended != CTrimProgressDlg::EEnd::Done || !nsWin::IsNonEmptyFile(output)) {
        if (!output.empty())
            ::DeleteFileW(output.c_str());
        if (ended == CTrimProgressDlg::EEnd::Cancelled)
            return S_FALSE;
        ShowEditorMessage(services, owner, L"The trimmed clip of \"%s\" cannot be saved: the encoder failed.", clip,
                          CVideoEditorDlg::kSection, L"Edit Video");
        return E_FAIL;
    }
    m_debug.Write(
        (L"Clipforge: trimmed \"" + clip + L"\" into \"" + output + (copy ? L"\" (copied).\n" : L"\" (encoded).\n"))
            .c_str());
    lstrcpynW(path, output.c_str(), MAX_PATH);
    return S_OK;
}

HRESULT CMediaEditor::EditPicture(wchar_t* path)
{
    if (!path)
        return E_POINTER;
    const std::wstring source = path;
    const SEditorServices services = m_services();
    const HWND owner = ::GetActiveWindow();
    const std::unique_ptr<Gdiplus::Bitmap> picture = LoadPictureFile(source);
    if (!picture) {
        ShowEditorMessage(services, owner, L"The picture \"%s\" cannot be edited: it is missing or cannot be read.",
                          source, CPictureEditorDlg::kSection, L"Edit Picture");
        return E_FAIL;
    }
    CPictureEditorDlg dialog(*picture, services, owner);
    // Nothing changed is nothing to write: the slide keeps its file.
    if (dialog.DoModal() != IDOK || !dialog.Model().IsChanged())
        return S_FALSE;
    const std::unique_ptr<Gdiplus::Bitmap> edited = RenderEditedPicture(*picture, dialog.Model());
    const std::wstring written =
        edited ? SaveEditedPicture(*edited, source, {nsWin::FolderOf(source), services.dataFolder}) : std::wstring();
    if (written.empty()) {
        ShowEditorMessage(services, owner, L"The edited picture of \"%s\" cannot be saved.", source,
                          CPictureEditorDlg::kSection, L"Edit Picture");
        return E_FAIL;
    }
    lstrcpynW(path, written.c_str(), MAX_PATH);
    return S_OK;
}

const SC_Title_Profile* CMediaEditor::EditTitle(const SC_Title_Profile* title)
{
    if (!title)
        return nullptr;
    // The copy handed out last stays valid until this call: the caller may have passed it back.
    CTitleEditorDlg dialog(*title, m_services(), ::GetActiveWindow());
    if (dialog.DoModal() != IDOK)
        return nullptr;
    m_edited = std::make_unique<SC_Title_Profile>(dialog.Edited());
    return m_edited.get();
}

CEditingObject::CEditingObject(IDebugOutput& debug) : m_editor(debug, [this] { return Services(); }), m_views(debug) {}

SEditorServices CEditingObject::Services()
{
    SEditorServices services;
    void* answer = nullptr;
    if (QueryBusInterface(ID_SetkeeperModule, IID_ILanguageManager, &answer) == S_OK)
        services.language = static_cast<ILanguageManager*>(answer);
    answer = nullptr;
    if (QueryBusInterface(ID_SetkeeperModule, IID_IAppSettings, &answer) == S_OK)
        services.settings = static_cast<IAppSettings*>(answer);
    services.programFolder = LibraryFolderOf(reinterpret_cast<const void*>(&LibraryFolderOf));
    wchar_t appData[MAX_PATH] = {};
    if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_APPDATA | CSIDL_FLAG_CREATE, nullptr, SHGFP_TYPE_CURRENT, appData)))
        services.dataFolder = nsWin::JoinPath(appData, L"Vostrel\\Edited");
    answer = nullptr;
    if (QueryBusInterface(ID_FramegrabModule, IID_IFrameCapture, &answer) == S_OK)
        services.frameCapture = static_cast<IFrameCapture*>(answer);
    return services;
}

HRESULT CEditingViews::CreateView(const wchar_t* name, HWND, const RECT*, const wchar_t*, IMorviAppModuleView** view)
{
    if (view)
        *view = nullptr;
    const std::wstring line =
        std::wstring(L"Clipforge: the view \"") + (name ? name : L"") + L"\" is not available in this version.\n";
    m_debug.Write(line.c_str());
    return E_NOTIMPL;
}

HRESULT CEditingViews::FindViewOwner(const wchar_t*, IMorviAppModuleUICtrl** owner)
{
    if (owner)
        *owner = nullptr;
    return S_OK;
}

HRESULT CEditingObject::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (IsEqualGUID(iid, IID_IMediaEditor)) {
        *object = static_cast<IMediaEditor*>(&m_editor);
        return S_OK;
    }
    if (IsEqualGUID(iid, IID_IMorviAppModuleUICtrl)) {
        *object = static_cast<IMorviAppModuleUICtrl*>(&m_views);
        return S_OK;
    }
    return E_NOINTERFACE;
}
