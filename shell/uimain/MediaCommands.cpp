// Handlers that bring media in and show it: imports, the browser's kind filters, previews,
// labels set by other modules, frame grabs and the browser's registration.
#include "shell/uimain/UIMainCommands.h"

#include <shlwapi.h>

#include <algorithm>

#include "common/Handle.h"
#include "common/StringConv.h"
#include "engine/titles/TemplateStore.h"
#include "media/MediaExtensionTable.h"
#include "media/MediaFileList.h"
#include "shell/views/VideoFileFilters.h"
#include "shell/views/ImportRefusal.h"

namespace {

// Brings media files into the browser pane and onto the storyboard, and shows them in the preview.
// Files for the pane are listed at once in m_imported, then judged in the background, and the
// unusable ones are taken out again. Files for the storyboard are judged first and added
// afterwards. The pane registers its interface through OnRegisterInterface; until then imports by
// file or folder do nothing after the dialog. The pane gets clones of m_imported, so the list kept
// here remains the master. Refused files from one import are reported together in a single
// message.
constexpr int kRegisterCode = 256;
constexpr int kUnregisterCode = 257;
// The same four rows as in kFilterRowNames, as one comma-separated list for UpdateUI, while the
// values are set row by row. A new filter must be added to both.
constexpr wchar_t kFilterRows[] = L"BtnThumbnailImage,BtnThumbnailVideo,BtnThumbnailAll,BtnThumbnailAudio";
constexpr const wchar_t* kFilterRowNames[] = {L"BtnThumbnailImage", L"BtnThumbnailVideo", L"BtnThumbnailAll",
                                              L"BtnThumbnailAudio"};

// The words carry pointers as integers. A missing parameter gives null, so callers need only test
// the text.
const wchar_t* WordText(const SCommandParam* param, int word)
{
    return param ? reinterpret_cast<const wchar_t*>(param->words[word]) : nullptr;
}

// Under the left edge of the skin button that was clicked: a click's words are the dialog and
// the cursor. False when they name no visible child there.
bool PointUnderClickedButton(const SCommandParam* param, POINT& at)
{
    const HWND dialog = param ? reinterpret_cast<HWND>(param->words[0]) : nullptr;
    if (!dialog || !::IsWindow(dialog))
        return false;
    // The cursor arrives in screen coordinates, but the child search wants those of the dialog.
    POINT cursor{static_cast<LONG>(param->words[1]), static_cast<LONG>(param->words[2])};
    ::ScreenToClient(dialog, &cursor);
    // Hidden and transparent children are skipped, so the search finds the button the user sees
    // and not something lying over it.
    const HWND button = ::ChildWindowFromPointEx(dialog, cursor, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    RECT rect{};
    // The search returns the dialog itself when no child is at the point, so that counts as no
    // button.
    if (!button || button == dialog || !::GetWindowRect(button, &rect))
        return false;
    at = POINT{rect.left, rect.bottom};
    return true;
}

// The files directly in a folder, hidden ones and folders left out, in the listing's order.
std::vector<std::wstring> FilesOfFolder(const std::wstring& folder)
{
    std::wstring parent = folder;
    // Stops at three characters so that a drive root such as "C:\" keeps its backslash; without it
    // the name would mean the drive's current folder. "D:\Pics\\" is cut to "D:\Pics", and the
    // code below adds one backslash again.
    while (parent.size() > 3 && (parent.back() == L'\\' || parent.back() == L'/'))
        parent.pop_back();
    if (parent.empty())
        return {};
    if (parent.back() != L'\\')
        parent += L'\\';
    std::vector<std::wstring> paths;
    WIN32_FIND_DATAW found{};
    nsWin::CFindHandle search(::FindFirstFileW((parent + L"*").c_str(), &found));
    // A folder that does not exist or cannot be read gives an empty list, not an error.
    if (!search.IsValid())
        return paths;
    do {
        if (found.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN))
            continue;
        paths.push_back(parent + found.cFileName);
    } while (::FindNextFileW(search.Get(), &found));
    return paths;
}

// The refused files in the order the user gave them.
std::vector<nsStoryboard::SRefusedFile> InPathOrder(std::vector<nsStoryboard::SRefusedFile> refused,
                                                    const std::vector<std::wstring>& paths)
{
    // Gives a path's first position in the user's list. A path not found there gets the list's
    // size and so sorts after the others.
    auto place = [&](const std::wstring& path) {
        for (size_t i = 0; i < paths.size(); ++i)
            if (paths[i] == path)
                return i;
        return paths.size();
    };
    // With paths a, b, c and refusals c, a the result is a, c. The stable sort keeps refusals with
    // the same position in their present order.
    std::stable_sort(refused.begin(), refused.end(),
                     [&](const nsStoryboard::SRefusedFile& a, const nsStoryboard::SRefusedFile& b) {
                         return place(a.path) < place(b.path);
                     });
    return refused;
}

// Every music format the music strip takes, as one file-dialog entry.
std::wstring MusicFilter()
{
    // The patterns appear twice, once in the description the user reads and once as the filter
    // itself.
    const std::wstring patterns = MusicFilePatterns();
    return L"Music Files(" + patterns + L")|" + patterns + L"|";
}

} // namespace

const std::wstring& ImportFilterText()
{
    // Built at the first call and kept for the rest of the program, so the returned reference
    // stays valid. Descriptions and patterns alternate, separated by bars, and the first entry
    // joins video, picture and music patterns.
    static const std::wstring text =
        L"Supported Files|*.RM;*.RMVB;*.AVI;*.DIVX;*.WMV;*.ASF;*.MPG;*.MPEG;*.MPE;*.M1V;*.MPV2;*.MP4;*.DAT;*.MOV;*.VOB;"
        L"*.3GP;*.FLV;*.3G2;*.M2TS;*.MTS;*.M4V;*.MKV;*.DV;*.DVR-MS;*.WEBM;*.MPV;*.NUT;*.NSV;*.H261;*.H264;*.TS;*.BMP;"
        L"*.JPG;*.JPEG;*.GIF;*.TIF;*.TIFF;*.PNG;" +
        MusicFilePatterns() + L"|" + std::wstring(kVideoFormatFilters) +
        // "*TIFF" is the format list's own spelling; "*.TIFF" is in the first entry.
        L"Still Image Files|*.BMP;*.JPG;*.JPEG;*.GIF;*.TIF;*TIFF;*.PNG|"
        L"Windows Bitmap(*.BMP)|*.BMP|"
        L"JPEG(*.JPG;*.JPEG)|*.JPG;*.JPEG|"
        L"GIF(*.GIF)|*.GIF|"
        L"Tagged Image Files(*.TIF;*.TIFF)|*.TIF;*.TIFF|"
        L"PNG(*.PNG)|*.PNG|"
        L"MP3(*.mp3)|*.mp3|" +
        MusicFilter();
    return text;
}

CUIMainCommands::CUIMainCommands(SCommandContext context) : m_context(std::move(context))
{
    // Both progress functions hold this object's address, so it must not go away while a judge can
    // still call them.
    m_importJudge.SetProgress([this] { ShowImportChecking(); });
    m_storyboardJudge.SetProgress([this] {
        if (m_context.windows.storyboard)
            m_context.windows.storyboard->ShowChecking(
                nsStoryboard::CheckingText(m_storyboardJudge, m_context.language));
    });
}

CUIMainCommands::~CUIMainCommands() = default;

// Null until something has been imported. The list still belongs to this object, so callers must
// not release it.
IMediaFileList* CUIMainCommands::ImportedFiles() const
{
    return m_imported.get();
}

std::wstring CUIMainCommands::StringSetting(const wchar_t* name)
{
    // Zeroed, so without a settings object the result is an empty string.
    wchar_t buffer[MAX_PATH] = {};
    if (m_context.settings)
        m_context.settings->GetString(name, buffer, MAX_PATH, 0);
    return buffer;
}

HRESULT CUIMainCommands::OnSetLabelText(const wchar_t*, int, SCommandParam* param)
{
    // Word 3 is the text and word 4 the name of the row that takes it.
    const wchar_t* text = WordText(param, 3);
    const wchar_t* target = WordText(param, 4);
    if (!text || !target)
        return E_INVALIDARG;
    ICommandExecutive* executive = m_context.executive;
    // An unknown row is refused before its text is touched.
    if (executive->FindIndex(target) < 0)
        return E_POINTER;
    // Cleared first, so that a text differing only in letter case is still taken.
    executive->SetText(target, L"", FALSE);
    executive->SetText(target, text, FALSE);
    m_context.ui->UpdateUI(target);
    return S_OK;
}

HRESULT CUIMainCommands::OnRegisterInterface(const wchar_t*, int, SCommandParam* param)
{
    if (!param)
        return E_INVALIDARG;
    // Word 4 says whether the pane comes or goes, and word 5 is its interface. The pointer is only
    // borrowed, so the pane must unregister before it is destroyed.
    auto* navigation = reinterpret_cast<INavigationCtrl*>(param->words[5]);
    if (param->words[4] == kRegisterCode) {
        if (!navigation)
            return E_INVALIDARG;
        // A newer pane simply takes the place of the one registered before it.
        m_navigation = navigation;
        return S_OK;
    }
    // Only the pane now registered can clear the pointer: if an old pane signs off after a new one
    // has registered, the new one stays.
    if (param->words[4] == kUnregisterCode) {
        // A pane going away takes its interface with it: nothing may call it afterwards.
        if (navigation && navigation == m_navigation)
            m_navigation = nullptr;
        return S_OK;
    }
    return E_POINTER;
}

HRESULT CUIMainCommands::OnFramegrab(const wchar_t*, int, SCommandParam* param)
{
    const wchar_t* video = WordText(param, 4);
    const wchar_t* jpeg = WordText(param, 5);
    // Both paths are required, the video in word 4 and the picture to write in word 5. The capture
    // object is asked for only after that.
    if (!video || !jpeg)
        return E_INVALIDARG;
    if (!m_context.frameCapture)
        return E_POINTER;
    IFrameCapture* capture = nullptr;
    const HRESULT hr = m_context.frameCapture(&capture);
    if (FAILED(hr))
        return hr;
    // A success code without an object still counts as a failure, since the next line calls it.
    if (!capture)
        return E_POINTER;
    return capture->CaptureFrame(video, jpeg, static_cast<float>(param->words[3]),
                                 reinterpret_cast<SThumbnailInfo*>(param->words[1]));
}

HRESULT CUIMainCommands::OnShowThumbnail(const wchar_t*, int, SCommandParam* param)
{
    if (!m_navigation)
        return S_OK;
    if (!param)
        return E_INVALIDARG;
    // Emptied before the list is looked at, so the pane also ends up empty when nothing has been
    // imported yet.
    m_navigation->Clear();
    // A word 5 of -1 keeps the filter the pane has now; another value is the filter to use.
    const int kind = param->words[5] == -1 ? m_navigation->GetKindFilter() : static_cast<int>(param->words[5]);
    if (!m_imported)
        return S_OK;
    // The pane owns the copy it is given.
    return m_navigation->ShowFiles(m_imported->Clone(), kind, nullptr) ? S_OK : E_POINTER;
}

HRESULT CUIMainCommands::FilterButton(const wchar_t* row, int kindFilter, bool withFolder)
{
    ICommandExecutive* executive = m_context.executive;
    // The row already pressed does nothing, so a second click does not rebuild the list.
    if (executive->GetValue(row, 0) == 1)
        return S_OK;
    // The four rows act as one group: the clicked row gets 1 and the others 0, so one is pressed
    // at a time.
    for (const wchar_t* each : kFilterRowNames)
        executive->SetValue(each, lstrcmpiW(each, row) == 0 ? 1 : 0, TRUE);
    m_context.ui->UpdateUI(kFilterRows);
    // Must live until Execute returns, because the parameter carries only a pointer to its text.
    const std::wstring folder = withFolder ? StringSetting(L"LastFolder") : std::wstring();
    SCommandParam param;
    param.words[4] = withFolder ? reinterpret_cast<INT_PTR>(folder.c_str()) : 0;
    param.words[5] = kindFilter;
    executive->Execute(L"ShowThumbnail", kCommandClick, &param);
    return S_OK;
}

HRESULT CUIMainCommands::OnBtnThumbnailImage(const wchar_t*, int, SCommandParam*)
{
    // Kind 0 stands for pictures, as in the preview handlers. This is the only one of the four
    // buttons that passes no folder.
    return FilterButton(L"BtnThumbnailImage", 0, false);
}

HRESULT CUIMainCommands::OnBtnThumbnailVideo(const wchar_t*, int, SCommandParam*)
{
    return FilterButton(L"BtnThumbnailVideo", 1, true);
}

HRESULT CUIMainCommands::OnBtnThumbnailAll(const wchar_t*, int, SCommandParam*)
{
    return FilterButton(L"BtnThumbnailAll", 3, true);
}

HRESULT CUIMainCommands::OnBtnThumbnailAudio(const wchar_t*, int, SCommandParam*)
{
    return FilterButton(L"BtnThumbnailAudio", 2, true);
}

HRESULT CUIMainCommands::OnPreviewFile(const wchar_t*, int, SCommandParam* param)
{
    const wchar_t* path = WordText(param, 4);
    if (!path)
        return E_INVALIDARG;
    // Only a word 5 of -1 asks for the preview; with another value the handler succeeds without
    // doing anything.
    if (param->words[5] != -1)
        return S_OK;
    const int kind = m_context.mediaKind ? m_context.mediaKind(path) : -1;
    if (kind < 0)
        return S_OK;
    // Pictures, kind 0, are shown as a still in mode 0, and the other known kinds as playable
    // media in mode 2.
    m_context.windows.preview->PreviewMedia(path, kind == 0 ? 0 : 2);
    return S_OK;
}

HRESULT CUIMainCommands::OnPreviewProfile(const wchar_t*, int, SCommandParam* param)
{
    if (!param)
        return E_INVALIDARG;
    const int id = static_cast<int>(param->words[4]);
    // Word 3 chooses what word 4 identifies: 1 a transition, 2 a title template. Other values are
    // refused.
    if (param->words[3] == 1) {
        const std::wstring skin = StringSetting(L"CurrentSkinPath");
        // A transition needs two pictures to run between, and the current skin's A.png and B.png
        // serve as them.
        m_context.windows.preview->PreviewTransition(id, skin + L"\\A.png", skin + L"\\B.png");
        return S_OK;
    }
    if (param->words[3] == 2) {
        SC_Title_Profile* title = SC_Profile_Templates::GetInstance()->FindTitle(id);
        if (!title)
            return E_INVALIDARG;
        m_context.windows.preview->PreviewTitle(*title);
        return S_OK;
    }
    return E_INVALIDARG;
}

// Adds copies, so the passed list stays the caller's and must still be released there.
void CUIMainCommands::MergeImportedFiles(IMediaFileList* list)
{
    if (!list)
        return;
    // Made even when the passed list is empty. OnBtnImportFile relies on that when it clones
    // m_imported straight after merging.
    if (!m_imported)
        m_imported = std::make_unique<CMediaFileList>();
    for (int i = 0; i < list->GetCount(); ++i)
        if (IMediaFile* file = list->GetAt(i))
            if (IMediaFile* copy = file->Clone(); copy && !m_imported->Insert(copy, -1))
                delete copy;
}

void CUIMainCommands::ShowImported()
{
    // Keeps the pane's present kind filter, so an import does not change what the user chose to
    // see.
    if (m_navigation && m_imported)
        m_navigation->ShowFiles(m_imported->Clone(), m_navigation->GetKindFilter(), nullptr);
}

HRESULT CUIMainCommands::OnBtnImportFile(const wchar_t*, int, SCommandParam* param)
{
    const SCommandWindows& windows = m_context.windows;
    HMENU menu = ::CreatePopupMenu();
    if (!menu)
        return E_OUTOFMEMORY;
    // Device import stays visible but greyed while no drive has arrived.
    const UINT syncState = windows.main->HasArrivedDrive() ? MF_ENABLED : MF_GRAYED;
    ::AppendMenuW(menu, MF_STRING, kImportFilesCommand, TranslateIn(L"Import Media Files", nullptr, 260).c_str());
    ::AppendMenuW(menu, MF_STRING, kImportFolderCommand, TranslateIn(L"Import Directory", nullptr, 260).c_str());
    ::AppendMenuW(menu, MF_STRING | syncState, kSyncDevicesCommand,
                  TranslateIn(L"Sync Portable Devices", nullptr, 260).c_str());
    POINT at = kImportMenuPoint;
    // When no button is found, the default point counts as client coordinates of the browser pane,
    // or of the main window if there is no pane.
    if (!PointUnderClickedButton(param, at)) {
        if (HWND pane = windows.main->BrowsePane())
            ::ClientToScreen(pane, &at);
        else if (HWND main = windows.main->MainWindow())
            ::ClientToScreen(main, &at);
    }
    const UINT chosen = windows.choices->TrackMenu(menu, windows.main->MainWindow(), at);
    ::DestroyMenu(menu);

    if (chosen == kImportFilesCommand) {
        SFileChoice choice;
        choice.filter = ImportFilterText();
        choice.title = TranslateIn(L"Select Files", nullptr, 260);
        choice.flags = kImportDialogFlags;
        choice.owner = windows.main->MainWindow();
        const std::vector<std::wstring> paths = ChooseMediaFiles(choice, nsMedia::EMediaFolder::Pictures);
        // The folder has been handed on for remembering by now, so the choice counts for the next
        // dialog even when no pane can take the files.
        if (paths.empty() || !m_navigation)
            return S_OK;
        ImportIntoPane(paths);
        return S_OK;
    } else if (chosen == kImportFolderCommand) {
        // Where the media dialogs start: the folder media came from last, else the user's Pictures.
        std::wstring folder = nsMedia::DialogStartFolder(m_context.settings, nsMedia::EMediaFolder::Pictures);
        if (!windows.choices->ChooseFolder(windows.main->MainWindow(), folder) || !m_navigation)
            return S_OK;
        // The next folder import, and the next file dialog for media, start there.
        nsMedia::RememberPickedFolder(m_context.settings, nsMedia::EMediaFolder::Pictures, folder);
        // Every file of the folder: the ones the program cannot use are named, not passed over.
        ImportIntoPane(FilesOfFolder(folder));
        return S_OK;
    }
    // Reached for device import and for a menu closed without a choice; the latter ends here.
    if (chosen != kSyncDevicesCommand)
        return S_OK;
    IMediaFileList* list = windows.main->ImportFromDevice();
    if (!list)
        return S_OK;
    MergeImportedFiles(list);
    // The list from the device belongs to this handler, and MergeImportedFiles has taken its own
    // copies.
    list->Release();
    if (!m_navigation)
        return S_OK;
    // Unlike ShowImported, this reports a pane that could not take the list as an error to the
    // caller.
    return m_navigation->ShowFiles(m_imported->Clone(), m_navigation->GetKindFilter(), nullptr) ? S_OK : E_POINTER;
}

void CUIMainCommands::ImportIntoPane(const std::vector<std::wstring>& paths)
{
    // Listed at once by their kind; their content is judged beside the window, and what cannot
    // be used leaves the pane again, named with the files of no known kind in one message.
    std::vector<nsStoryboard::SRefusedFile> refused;
    std::vector<std::wstring> known;
    for (const std::wstring& path : paths) {
        const int kind = m_context.mediaKind ? m_context.mediaKind(path) : -1;
        // An empty text means that the kind is accepted; otherwise it is the reason shown to the
        // user.
        std::wstring problem = nsStoryboard::KindProblem(kind, nsStoryboard::EImportTarget::Media);
        if (problem.empty())
            known.push_back(path);
        else
            refused.push_back({path, std::move(problem)});
    }
    if (!known.empty() && m_navigation) {
        // The pane makes file objects from the paths, but they reach it only through m_imported,
        // so files from earlier imports stay listed.
        if (IMediaFileList* list = m_navigation->CreateListFromPaths(known)) {
            MergeImportedFiles(list);
            list->Release();
        }
    }
    ShowImported();
    // With nothing to judge no verdict would come, so the refusals by kind are reported right
    // away.
    if (known.empty()) {
        ReportRefused(refused);
        return;
    }
    // The function runs after this method has returned, so it holds its own copies of the paths
    // and refusals; references would point to lists that are gone.
    m_importJudge.Judge(known, nsStoryboard::EImportTarget::Media,
                        [this, paths, refused](nsStoryboard::SVerdict verdict) mutable {
                            // Listed again only when something left: a new list would lose the
                            // user's scroll and selection.
                            if (RemoveImported(verdict.refused))
                                ShowImported();
                            // Joins both sorts of refusal. If a.txt, b.jpg and c.txt were chosen
                            // and b.jpg proves unreadable, the joined list is a, c, b, and
                            // InPathOrder makes it a, b, c.
                            refused.insert(refused.end(), verdict.refused.begin(), verdict.refused.end());
                            ReportRefused(InPathOrder(refused, paths));
                        });
}

// Returns whether a file left the list, which decides whether the pane is filled again.
bool CUIMainCommands::RemoveImported(const std::vector<nsStoryboard::SRefusedFile>& refused)
{
    if (!m_imported || refused.empty())
        return false;
    bool removed = false;
    // Runs backwards, because removing an entry moves the later ones down and a forward loop would
    // skip the next file.
    for (int i = m_imported->GetCount() - 1; i >= 0; --i) {
        IMediaFile* file = m_imported->GetAt(i);
        const wchar_t* name = file ? file->GetFileName() : nullptr;
        for (const nsStoryboard::SRefusedFile& bad : refused) {
            // Compared without regard to letter case, as Windows file names are. An entry that
            // appears twice under the same path is removed both times.
            if (name && ::CompareStringOrdinal(name, -1, bad.path.c_str(), -1, TRUE) == CSTR_EQUAL) {
                m_imported->RemoveAt(i);
                removed = true;
                // The entry at this index is gone, so its name must not be compared with further
                // refusals.
                break;
            }
        }
    }
    return removed;
}

void CUIMainCommands::ShowImportChecking()
{
    ICommandExecutive* executive = m_context.executive;
    // Without the caption row there is nowhere to show progress; the check itself goes on.
    if (!executive || executive->FindIndex(L"FolderName") < 0)
        return;
    const std::wstring checking = nsStoryboard::CheckingText(m_importJudge, m_context.language);
    if (checking.empty()) {
        // The pane's own caption again (a list shown after this one brings its own).
        if (m_captionBeforeChecking) {
            executive->SetText(L"FolderName", m_captionBeforeChecking->c_str(), FALSE);
            if (m_context.ui)
                m_context.ui->UpdateUI(L"FolderName");
        }
        // Forgotten after each run, so the next check stores the caption that is shown by then.
        m_captionBeforeChecking.reset();
        return;
    }
    // Saved only at the first progress text of a run. Later calls would read back a caption with
    // progress in it, and the text would grow with every step.
    if (!m_captionBeforeChecking) {
        std::wstring caption;
        m_captionBeforeChecking = executive->GetText(caption, L"FolderName");
    }
    const std::wstring text = *m_captionBeforeChecking + L" \u2013 " + checking;
    executive->SetText(L"FolderName", text.c_str(), FALSE);
    if (m_context.ui)
        m_context.ui->UpdateUI(L"FolderName");
}

void CUIMainCommands::JudgeForStoryboard(std::vector<std::wstring> paths, nsStoryboard::EImportTarget target)
{
    // An empty list is what a cancelled dialog leaves, so the callers pass their choice on without
    // testing it.
    if (paths.empty())
        return;
    // Read beside the window; the strips say how far it is and take the files when judged.
    m_storyboardJudge.Judge(std::move(paths), target, [this, target](nsStoryboard::SVerdict verdict) {
        for (const std::wstring& path : verdict.usable) {
            const int kind = m_context.mediaKind ? m_context.mediaKind(path) : -1;
            // A music import sends all usable files to the music strip. A media import sends only
            // kind 2 there and the rest to the slides, so a song chosen among pictures still lands
            // in the right strip.
            if (target == nsStoryboard::EImportTarget::Music || kind == 2)
                m_context.windows.music->AddMusic(path);
            else
                m_context.windows.slides->AddSlide(path);
        }
        // Comes after the usable files are added, so the message does not hold them up.
        ReportRefused(verdict.refused);
    });
}

HRESULT CUIMainCommands::OnBtnAddImage(const wchar_t*, int, SCommandParam*)
{
    SFileChoice choice;
    choice.filter = ImportFilterText();
    choice.title = TranslateIn(L"Select Files", nullptr, 260);
    choice.flags = kImportDialogFlags;
    // No owner is set here, since ChooseMediaFiles fills in the main window, and the files reach
    // the strips only once judged.
    JudgeForStoryboard(ChooseMediaFiles(choice, nsMedia::EMediaFolder::Pictures), nsStoryboard::EImportTarget::Media);
    return S_OK;
}

HRESULT CUIMainCommands::OnBtnAddMusic(const wchar_t*, int, SCommandParam*)
{
    SFileChoice choice;
    choice.filter = MusicFilter() + L"|";
    choice.title = TranslateIn(L"Select Files", nullptr, 260);
    choice.flags = kImportDialogFlags;
    JudgeForStoryboard(ChooseMediaFiles(choice, nsMedia::EMediaFolder::Music), nsStoryboard::EImportTarget::Music);
    return S_OK;
}

std::vector<std::wstring> CUIMainCommands::ChooseMediaFiles(SFileChoice& choice, nsMedia::EMediaFolder kind)
{
    // Completes the caller's choice in place: language, owner and start folder are the same for
    // all media dialogs, while filter, title and flags come from the caller.
    choice.language = m_context.language;
    // Every file dialog belongs to the main window and opens over it.
    if (!choice.owner)
        choice.owner = m_context.windows.main->MainWindow();
    // A start folder that is empty or no longer exists is replaced by the one remembered for this
    // kind of media.
    if (choice.initialFolder.empty() || !::PathIsDirectoryW(choice.initialFolder.c_str()))
        choice.initialFolder = nsMedia::DialogStartFolder(m_context.settings, kind);
    std::vector<std::wstring> paths = m_context.windows.choices->ChooseFiles(choice);
    nsMedia::RememberDialogFolder(m_context.settings, kind, paths);
    return paths;
}

// One message for every file left out, each with its reason, in the user's language.
void CUIMainCommands::ReportRefused(const std::vector<nsStoryboard::SRefusedFile>& refused)
{
    // An empty list shows nothing, so callers need not test it first.
    if (!refused.empty())
        m_context.windows.main->ShowMessage(nsStoryboard::RefusalMessage(refused, m_context.language).c_str(),
                                            MB_OK | MB_ICONWARNING);
}

std::wstring CUIMainCommands::TranslateIn(const wchar_t* text, const wchar_t* section, int capacity)
{
    // The translation overwrites the text in the same buffer, so capacity must leave room for the
    // translated text and its end mark, not just for the original. It must be at least 1.
    std::vector<wchar_t> buffer(static_cast<size_t>(capacity), L'\0');
    nsWin::CopyBounded(buffer.data(), buffer.size(), text);
    // Without a language manager the text comes back untranslated.
    if (m_context.language)
        m_context.language->TranslateText(buffer.data(), section, capacity);
    return buffer.data();
}
