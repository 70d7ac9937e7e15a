// Stand-ins around the command handlers: an executive over a table of its own that runs the
// handlers and records every command, a refresh entry that records its names, windows, a
// media-browser pane and a language module that count what they are asked.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "media/MediaFileList.h"
#include "media/MediaFileTypeManager.h"
#include "shell/uimain/UIMainCommands.h"
#include "tests/shell/ShellTestDoubles.h"

namespace commandtest {

// Runs the handlers under test through a real command table.
class CHandlerExecutive : private shelltest::STableHolder,
                          public CAppModuleCmdExecBaseT<CHandlerExecutive>,
                          public CCommandHandlers {
public:
    // STableHolder comes first in the base list, so its table is already constructed when it is
    // handed to the command base here; base order decides this, not the order of the initializers.
    CHandlerExecutive() : CAppModuleCmdExecBaseT<CHandlerExecutive>(table) {}
    // Not owned. Null until the SHandlerBench constructor sets it, and the forwarding handlers
    // below dereference it unchecked, so it must be set before a forwarded command runs.
    CUIMainCommands* commands = nullptr;
    // Names in the order the calls arrived. A command that a handler runs through this same
    // executive comes after the one that started it.
    std::vector<std::wstring> executed;
    int startRuns = 0;

    HRESULT Execute(const wchar_t* name, int kind, SCommandParam* param) override
    {
        // Recorded before the dispatch, so a name stays in the list whatever the base returns for
        // it. A null name is kept as an empty string, but still goes to the base as null.
        executed.emplace_back(name ? name : L"");
        return CAppModuleCmdExecBaseT<CHandlerExecutive>::Execute(name, kind, param);
    }

// Builds one override that passes its three arguments to the method of the same name on commands.
// The handler list supplies two arguments per entry; result has no use in this expansion.
#define COMMANDTEST_FORWARD(handler, result)                                                                           \
    HRESULT handler(const wchar_t* name, int kind, SCommandParam* param) override                                      \
    {                                                                                                                  \
        return commands->handler(name, kind, param);                                                                   \
    }
    VOSTREL_WINDOW_HANDLERS(COMMANDTEST_FORWARD)
#undef COMMANDTEST_FORWARD
    HRESULT OnBtnStart(const wchar_t*, int, SCommandParam*) override
    {
        // Start is counted here rather than forwarded, so running it never reaches the
        // CUIMainCommands object.
        ++startRuns;
        return S_OK;
    }
};

class CRecordingUI final : public IUIOperation {
public:
    // One entry per UpdateUI call, holding the names exactly as passed and not split up. Refresh
    // leaves no entry.
    std::vector<std::wstring> updates;
    HRESULT UpdateUI(const wchar_t* names) override
    {
        updates.emplace_back(names ? names : L"");
        return S_OK;
    }
    HRESULT Refresh() override { return S_OK; }
    LRESULT HandleEvent(const INT_PTR*) override { return 0; }
};

// Every call as one line, "Operation(argument)".
class CCountingWindows : public IAllCommandWindows {
public:
    // Filled through Note, in call order; plain queries such as IsTitleCardSelected,
    // GetSelectedSlide and TrackMenu add nothing. AddSlides with a.jpg and b.jpg reads
    // "AddSlides(a.jpg;b.jpg)".
    std::vector<std::wstring> calls;
    std::vector<std::wstring> chosenFiles; // what the file dialogs answer
    std::vector<SFileChoice> choices;
    // Returned by TrackMenu whether or not the menu holds such an id, so a test can pick a command
    // without any user input.
    UINT menuAnswer = 0;
    POINT menuPoint{};                   // where the last menu opened, in screen coordinates
    std::vector<std::wstring> menuTexts; // the texts of the last menu, submenus indented
    // Runs parallel to menuTexts: the same index describes the same item, submenu entries
    // included. The checked and greyed lists below hold ids, not indexes.
    std::vector<UINT> menuCommands;
    std::vector<UINT> checkedCommands;
    std::vector<UINT> greyedCommands;
    bool arrivedDrive = false;
    bool titleSelected = false;
    // The return value of GetSelectedSlide, which fills in the pictures and the transition even
    // when this is false.
    bool selectedSlide = false;
    std::wstring selectedPicture, nextPicture;
    int selectedTransition = 0;
    std::vector<std::wstring> navigationPictures;
    bool mediaNavigationOpen = false;
    int titleNavigationAnswer = 1;
    int mediaNavigationAnswer = 2;
    // A handler that asks about unsaved changes is told No unless the test sets another answer.
    int saveChangesAnswer = IDNO;
    // What the title and media pages do to the storyboard while they are open; nothing when empty.
    std::function<void()> onTitleNavigation, onMediaNavigation;
    HWND main = nullptr;
    // Not owned; Storyboard() hands out this pointer as it is, null included.
    nsStoryboard::CStoryboard* storyboard = nullptr;

    // Compares whole lines, argument included: after AddMusic with a.mp3,
    // Count(L"AddMusic(a.mp3)") is 1 and Count(L"AddMusic") is 0.
    size_t Count(const std::wstring& call) const
    {
        size_t n = 0;
        for (const std::wstring& each : calls)
            n += each == call;
        return n;
    }

    void ClearTitleCard() override { Note(L"ClearTitleCard"); }
    bool IsTitleCardSelected() override { return titleSelected; }
    void DeselectTitleCard() override { Note(L"DeselectTitleCard"); }
    void EditTitleCard() override { Note(L"EditTitleCard"); }
    void AddSlide(const std::wstring& path) override { Note(L"AddSlide", path); }
    void AddSlides(const std::vector<std::wstring>& paths) override { Note(L"AddSlides", Join(paths)); }
    void ResetSlides() override { Note(L"ResetSlides"); }
    void RemoveSelectedSlide() override { Note(L"RemoveSelectedSlide"); }
    void ClearSlideSelection() override { Note(L"ClearSlideSelection"); }
    bool GetSelectedSlide(std::wstring& path, std::wstring& next, int& transition) override
    {
        path = selectedPicture;
        next = nextPicture;
        transition = selectedTransition;
        return selectedSlide;
    }
    void EditSelectedSlide(SIZE size) override
    {
        Note(L"EditSelectedSlide", std::to_wstring(size.cx) + L"x" + std::to_wstring(size.cy));
    }
    void SetOneTransition(bool on) override { Note(L"SetOneTransition", on ? L"1" : L"0"); }
    void ApplyTransitionToAll() override { Note(L"ApplyTransitionToAll"); }
    void ReloadSlideTexts() override { Note(L"ReloadSlideTexts"); }
    void AddMusic(const std::wstring& path) override { Note(L"AddMusic", path); }
    void AddMusicFiles(const std::vector<std::wstring>& paths) override { Note(L"AddMusicFiles", Join(paths)); }
    // Keeps only the latest text and adds no line to calls.
    void ShowChecking(const std::wstring& text) override { checking = text; }
    std::wstring checking;
    void RemoveSelectedMusic() override { Note(L"RemoveSelectedMusic"); }
    void RemoveAllMusic() override { Note(L"RemoveAllMusic"); }
    void ClearMusicSelection() override { Note(L"ClearMusicSelection"); }
    nsStoryboard::CStoryboard* Storyboard() override { return storyboard; }
    void PreviewMedia(const std::wstring& path, int mode) override
    {
        Note(L"PreviewMedia", path + L"," + std::to_wstring(mode));
    }
    void PreviewTransition(int kind, const std::wstring& from, const std::wstring& to) override
    {
        Note(L"PreviewTransition", std::to_wstring(kind) + L"," + from + L"," + to);
    }
    void PreviewTitle(const SC_Title_Profile&) override { Note(L"PreviewTitle"); }
    HWND MainWindow() override { return main; }
    void ShowMainControl(const wchar_t* name, bool show) override
    {
        Note(L"ShowMainControl", std::wstring(name) + (show ? L",1" : L",0"));
    }
    bool MainControlRect(const wchar_t*, RECT& rect) override
    {
        // The same rectangle for any control name, 80 wide and 28 high, so a position derived from
        // it can be predicted.
        rect = RECT{100, 100, 180, 128};
        return true;
    }
    RECT MainDesignRect() override { return RECT{0, 0, 640, 480}; }
    void ReloadMainSkin() override { Note(L"ReloadMainSkin"); }
    int ShowMessage(const wchar_t* text, UINT) override
    {
        Note(L"ShowMessage", text);
        return IDOK;
    }
    int AskToSaveChanges() override
    {
        Note(L"AskToSaveChanges");
        return saveChangesAnswer;
    }
    HWND BrowsePane() override { return nullptr; }
    bool HasArrivedDrive() override { return arrivedDrive; }
    IMediaFileList* ImportFromDevice() override { return nullptr; }
    int RunTitleNavigation() override
    {
        // Noted before the callback runs, so whatever the callback causes comes after this line in
        // calls.
        Note(L"RunTitleNavigation");
        // Calling an empty std::function throws std::bad_function_call, hence the test.
        if (onTitleNavigation)
            onTitleNavigation();
        return titleNavigationAnswer;
    }
    int RunMediaNavigation() override
    {
        Note(L"RunMediaNavigation");
        if (onMediaNavigation)
            onMediaNavigation();
        return mediaNavigationAnswer;
    }
    bool IsMediaNavigationOpen() override { return mediaNavigationOpen; }
    // Only records the result; mediaNavigationOpen keeps its value until the test changes it.
    void EndMediaNavigation(int result) override { Note(L"EndMediaNavigation", std::to_wstring(result)); }
    std::vector<std::wstring> MediaNavigationPictures() override { return navigationPictures; }
    void UpdateMediaNavigation(const wchar_t* names) override { Note(L"UpdateMediaNavigation", names); }
    void ExportWindowCommand(const wchar_t* name) override { Note(L"ExportWindowCommand", name); }
    std::vector<std::wstring> ChooseFiles(const SFileChoice& choice) override
    {
        choices.push_back(choice);
        Note(L"ChooseFiles", choice.title);
        return chosenFiles;
    }
    // The folder argument works both ways: on entry it holds the start folder, which is recorded
    // before anything overwrites it. A cancelled browse returns false and leaves it untouched.
    bool ChooseFolder(HWND, std::wstring& folder) override
    {
        folderStarts.push_back(folder);
        if (chosenFolder.empty())
            return false;
        folder = chosenFolder;
        return true;
    }
    std::wstring chosenFolder;              // what the folder browser answers; empty: it is cancelled
    std::vector<std::wstring> folderStarts; // where each folder browser started
    // Shows no menu and returns at once. The items are copied out during the call, so tests can
    // inspect them after the menu handle is gone; each call replaces the previous menu's lists.
    UINT TrackMenu(HMENU menu, HWND, POINT screenPoint) override
    {
        menuPoint = screenPoint;
        menuTexts.clear();
        menuCommands.clear();
        checkedCommands.clear();
        greyedCommands.clear();
        ReadMenu(menu, L"");
        return menuAnswer;
    }

protected:
    // An empty argument drops the brackets as well, so AddMusic with an empty path is recorded as
    // plain "AddMusic".
    void Note(const std::wstring& what, const std::wstring& argument = L"")
    {
        calls.push_back(argument.empty() ? what : what + L"(" + argument + L")");
    }

private:
    static std::wstring Join(const std::vector<std::wstring>& paths)
    {
        std::wstring all;
        for (const std::wstring& path : paths)
            all += (all.empty() ? L"" : L";") + path;
        return all;
    }
    // Walks depth first: an item is listed before the contents of its submenu, and each level adds
    // two spaces. GetMenuItemCount gives -1 on failure, in which case the loop does not run.
    void ReadMenu(HMENU menu, const std::wstring& indent)
    {
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            // Zeroed for each item, so an entry without a string, such as a separator, gives an
            // empty text rather than that of the item before it.
            wchar_t text[256] = {};
            MENUITEMINFOW item{};
            item.cbSize = sizeof(item);
            item.fMask = MIIM_STRING | MIIM_ID | MIIM_SUBMENU | MIIM_STATE;
            item.dwTypeData = text;
            // Counts characters including the terminator, so longer texts are cut to 255. The call
            // overwrites this field with the text length, which is why the structure is set up
            // anew for each item.
            item.cch = 256;
            // TRUE makes i a position rather than a command id, so separators and submenu entries
            // are reached too.
            GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item);
            menuTexts.push_back(indent + text);
            menuCommands.push_back(item.wID);
            if (item.fState & MFS_CHECKED)
                checkedCommands.push_back(item.wID);
            if (item.fState & MFS_GRAYED)
                greyedCommands.push_back(item.wID);
            if (item.hSubMenu)
                ReadMenu(item.hSubMenu, indent + L"  ");
        }
    }
};

// The media-browser pane: counts its calls and keeps the last list it was shown.
class CCountingNavigation final : public INavigationCtrl {
public:
    std::vector<std::wstring> calls;
    int kindFilter = 3;
    // Holds one reference to the list and gives it up through Release instead of delete;
    // unique_ptr skips the deleter when it holds null.
    std::unique_ptr<IMediaFileList, void (*)(IMediaFileList*)> shown{nullptr, [](IMediaFileList* l) { l->Release(); }};
    int shownKind = -1;

    void WaitForViewer() override {}
    int SetThumbnailsPerRow(int*) override { return 0; }
    IMediaFileList* GetSelection() override { return nullptr; }
    // Takes over the caller's reference to the list and releases the one shown before. A null list
    // is recorded with count -1, which tells it apart from an empty one with 0; both return FALSE.
    BOOL ShowFiles(IMediaFileList* list, int kind, const wchar_t*) override
    {
        calls.push_back(L"ShowFiles(" + std::to_wstring(list ? list->GetCount() : -1) + L"," + std::to_wstring(kind) +
                        L")");
        shown.reset(list);
        shownKind = kind;
        return list && list->GetCount() > 0;
    }
    int GetItemCount() override { return shown ? shown->GetCount() : 0; }
    IMediaFileList* CreateListFromPaths(const std::vector<std::wstring>& paths) override
    {
        // The number of paths asked for, not of files accepted: three paths of which one yields no
        // media file record 3, while two files are inserted.
        calls.push_back(L"CreateListFromPaths(" + std::to_wstring(paths.size()) + L")");
        CMediaFileList* list = nullptr;
        for (const std::wstring& path : paths) {
            IMediaFile* file = GetMediaFileTypeManager()->CreateMediaFile(path.c_str());
            if (!file)
                continue;
            // Created with the first usable file, so a call in which no path yields one returns
            // null rather than an empty list.
            if (!list)
                list = new CMediaFileList();
            list->Insert(file, -1);
        }
        return list;
    }
    IMediaFileList* CreateListFromFolder(const wchar_t*, int) override { return nullptr; }
    void AddFiles(const std::vector<std::wstring>&) override {}
    HRESULT GrabFrame(const wchar_t*, const wchar_t*, float, SThumbnailInfo*) override { return E_NOTIMPL; }
    int SelectAll() override { return 0; }
    int SelectNone() override { return 0; }
    int OnSelectionChanged(int) override { return 0; }
    int PreviewFile(const wchar_t*, const FILETIME*, int, int, DWORD, DWORD) override { return 0; }
    void OnItemActivated() override {}
    // Only recorded: the shown list stays, and GetItemCount and ShownNames go on reporting it.
    void Clear() override { calls.push_back(L"Clear"); }
    void OnFolderRenamed(const wchar_t*) override {}
    // Lends the pointer without giving up the pane's reference, which the next ShowFiles releases.
    IMediaFileList* GetViewerList() override { return shown.get(); }
    void UpdateCaption(const wchar_t*, int) override {}
    void OnFilesDropped(const std::vector<std::wstring>&) override {}
    void OnDragMove(int) override {}
    void ShowSaveToComputer(int) override {}
    void OnPathRemoved(const wchar_t*) override {}
    int GetKindFilter() override { return kindFilter; }

    std::vector<std::wstring> ShownNames() const
    {
        std::vector<std::wstring> names;
        // Testing shown in the loop condition gives an empty result when no list has been shown.
        for (int i = 0; shown && i < shown->GetCount(); ++i)
            names.emplace_back(shown->GetAt(i)->GetFileName());
        return names;
    }
};

// English and German, German texts with a prefix.
class CCountingLanguage final : public ILanguageManager {
public:
    LCID current = 1033;
    std::vector<LCID> setCalls;
    HRESULT TranslateWindow(HWND, const wchar_t*) override { return S_OK; }
    // Works in place and only when German is current. "Open" becomes "DE:Open", 7 characters,
    // which needs a capacity of 8 for the terminator; with 7 the text stays as it was and S_FALSE
    // comes back. Translating twice gives "DE:DE:Open", so a repeated translation shows.
    HRESULT TranslateText(wchar_t* text, const wchar_t*, int capacity) override
    {
        if (current != 1031)
            return S_OK;
        const std::wstring translated = L"DE:" + std::wstring(text);
        if (static_cast<int>(translated.size()) >= capacity)
            return S_FALSE;
        lstrcpynW(text, translated.c_str(), capacity);
        return S_OK;
    }
    // Accepts any LCID, even one GetLanguages does not list; everything but 1031 then leaves texts
    // untranslated.
    HRESULT SetLanguage(LCID language) override
    {
        setCalls.push_back(language);
        current = language;
        return S_OK;
    }
    // Depends on the language passed in, not on the current one. lstrcpynW cuts the path to fit
    // capacity, terminator included.
    HRESULT GetLanguageFile(wchar_t* path, LCID language, int capacity) override
    {
        lstrcpynW(path, language == 1031 ? L"C:\\Language\\Deutsch.lng" : L"C:\\Language\\English.lng", capacity);
        return S_OK;
    }
    HRESULT GetLanguages(LCID* languages, int* count) override
    {
        // On entry count is the room in the array, on return the number written. With room for
        // fewer than two nothing is written.
        if (*count < 2)
            return E_INVALIDARG;
        languages[0] = 1033;
        languages[1] = 1031;
        *count = 2;
        return S_OK;
    }
    HRESULT GetCurrentLanguage(LCID* language, int) override
    {
        *language = current;
        return S_OK;
    }
};

// Everything the handlers need, wired together.
struct SHandlerBench {
    // The command context keeps the addresses of these members, so a bench has to stay where it
    // was constructed.
    CHandlerExecutive executive;
    CRecordingUI ui;
    shelltest::CMemorySettings settings;
    CCountingLanguage language;
    CCountingWindows windows;
    CCountingNavigation navigation;
    std::vector<std::wstring> grabs;
    // Declared last and therefore destroyed first, while the objects its context points to still
    // exist.
    std::unique_ptr<CUIMainCommands> commands;

    // Pass otherWindows to run the handlers against a derived window double; it must outlive the
    // bench, and the windows member then records nothing.
    explicit SHandlerBench(CCountingWindows* otherWindows = nullptr)
    {
        SCommandContext context;
        context.executive = &executive;
        context.ui = &ui;
        context.settings = &settings;
        context.language = &language;
        context.windows = CommandWindowsOf(otherWindows ? *otherWindows : windows);
        // Creates the media file just to read its kind and deletes it again. A path that yields no
        // file gives -1, and deleting null does nothing.
        context.mediaKind = [](const std::wstring& path) {
            IMediaFile* file = GetMediaFileTypeManager()->CreateMediaFile(path.c_str());
            const int kind = file ? file->GetKind() : -1;
            delete file;
            return kind;
        };
        commands = std::make_unique<CUIMainCommands>(std::move(context));
        // The context needs the executive before the handlers exist, so the pointer back to them
        // can only be set once they are built.
        executive.commands = commands.get();
    }

    // Not run by the constructor: a test that needs the navigation pane registered calls it
    // itself. It goes through Execute, so its name also appears in executive.executed.
    HRESULT Register()
    {
        SCommandParam param;
        param.words[4] = 256;
        // Converted to the interface pointer first, so the number stored is the address of the
        // INavigationCtrl part whatever the layout of the derived class.
        param.words[5] = reinterpret_cast<INT_PTR>(static_cast<INavigationCtrl*>(&navigation));
        return executive.Execute(L"RegitryInterface", 0, &param);
    }
};

} // namespace commandtest
