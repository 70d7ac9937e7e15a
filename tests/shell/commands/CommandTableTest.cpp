// The handlers run through a real command table with counting windows, pane and language: a
// table of cases, each a command with its words, what the windows were asked, what was refreshed
// and what the table holds afterwards.
#include <gtest/gtest.h>

#include "media/DialogFolders.h"

#include <functional>

#include "tests/classlib/WindowTestSupport.h"
#include "tests/shell/commands/CommandTestDoubles.h"
#include "tests/support/HostTools.h"
#include "tests/support/MediaMixture.h"
#include "tests/support/TestFiles.h"

namespace {

using commandtest::SHandlerBench;

// One row of the table, filled by position, so a new field has to go into every row at the same
// place. The test body reads it in this order: arrange, words, result, calls, updates, check. An
// empty std::function is skipped, while an empty calls or updates list is still compared and
// demands that nothing was recorded.
struct SCase {
    const char* title;
    const wchar_t* command;
    // Runs on a new bench before the command. What it causes in the command log and in the pane's
    // log is wiped before the run, but the window calls and the refreshes are not. A step here
    // that asks a window for something would therefore show up in the row's calls.
    std::function<void(SHandlerBench&)> arrange;
    // Null: the command runs without a parameter record.
    std::function<bool(SCommandParam&, SHandlerBench&)> words;
    // Compared for the exact code, not just for success. A new project given up on the title page
    // has to answer S_FALSE, which a plain SUCCEEDED test would not tell from S_OK.
    HRESULT result;
    // The whole window log in order, with the arguments written into each string. A call too many,
    // one missing or two swapped fail the row.
    std::vector<std::wstring> calls;
    // One string for each refresh, with the rows refreshed together joined by commas. New project
    // makes the same four clearing calls as BtnClear, but its rows expect no refresh at all, so
    // the two commands cannot share one expectation.
    std::vector<std::wstring> updates;
    // Runs last, after the files have been judged and both logs compared, for state that the logs
    // do not show, such as button values, settings and the pane.
    std::function<void(SHandlerBench&)> check;
};

// GoogleTest finds this operator through the type's namespace and prints the title when a row
// fails. Without it the report would show the raw bytes of the struct.
std::ostream& operator<<(std::ostream& out, const SCase& c)
{
    return out << c.title;
}

// The table is built while the tests are being registered, before any fixture exists. The folder
// is therefore created at the first call and stays until the process ends, which keeps the paths
// in the rows valid for every test.
testsupport::ScratchFolder& Media()
{
    static testsupport::ScratchFolder folder{L"command-media"};
    return folder;
}

// Real media for the kinds the program takes (an import leaves out what it cannot use), a text
// file otherwise.
std::wstring MediaFile(const wchar_t* name)
{
    const std::wstring path = Media().File(name);
    // A name asked for again gets the file already made, so the encoder runs once for each name in
    // this folder. Changing what a name should contain has no effect if an earlier call has
    // already created it.
    if (testsupport::FileExists(path))
        return path;
    // The part after the last dot chooses the recipe, so beach.jpg gives jpg. The comparison is
    // case-sensitive: a name ending in JPG would get the single byte of the last branch and not a
    // picture.
    const std::wstring extension = path.substr(path.find_last_of(L'.') + 1);
    if (extension == L"jpg")
        testsupport::MakeMedia(L"-f lavfi -i color=c=blue:s=64x48 -frames:v 1", path);
    else if (extension == L"mp3")
        testsupport::MakeMedia(L"-f lavfi -i sine=duration=1 -c:a libmp3lame", path);
    else if (extension == L"mp4")
        testsupport::MakeMedia(L"-f lavfi -i testsrc=size=64x48:rate=10:duration=1 -c:v libx264", path);
    else
        testsupport::WriteBytes(path, "x");
    return path;
}

// Builds the words step of a row from pairs of index and value. Words({{4, 0}}) sets word 4 to 0
// and leaves the other words as SCommandParam constructed them. That differs from a null step,
// where the handler gets no record at all.
auto Words(std::initializer_list<std::pair<int, INT_PTR>> words)
{
    // The array behind an initializer_list ends with the expression that created it, while the
    // lambda runs much later. The pairs are copied into a vector that the lambda then owns.
    std::vector<std::pair<int, INT_PTR>> copy(words);
    return [copy](SCommandParam& param, SHandlerBench&) {
        for (const auto& [word, value] : copy)
            param.words[word] = value;
        return true;
    };
}

// The word carries the bare pointer and no copy of the text. The string has to live until the
// command has run, which holds for literals and for the static paths in Cases(), but not for the
// c_str() of a temporary.
INT_PTR Text(const wchar_t* text)
{
    return reinterpret_cast<INT_PTR>(text);
}

// A view that only answers its name, as the strips do when they raise "ChangeSelectItem".
using CNamedSender = shelltest::CPlainView;

// The three senders differ in nothing but their names, yet the selection rows expect different
// calls for each, so the name is what chooses the branch. They are globals because the rows store
// their addresses long before a test uses them.
CNamedSender g_title(L"TitleWnd");
CNamedSender g_music(L"MusicList");
CNamedSender g_slides(L"SlideList");

// The cast to the interface comes before the cast to a number. With several base classes the
// interface may lie at another address than the object, and once the pointer is an integer the
// compiler can no longer adjust it.
INT_PTR Sender(CNamedSender& view)
{
    return reinterpret_cast<INT_PTR>(static_cast<IMorviAppModuleView*>(&view));
}

// A single refresh that covers five rows, hence one string. The order of the names counts, because
// the text is compared as a whole.
const std::vector<std::wstring> kStoryboardRows = {L"BtnStart,BtnSaveVideo,BtnDelete,BtnClear,BtnEdit"};
// The storyboard rows, then Same Transition, which follows the slides alone.
const std::vector<std::wstring> kStoryboardAndSlideRows = {L"BtnStart,BtnSaveVideo,BtnDelete,BtnClear,BtnEdit",
                                                           L"BtnUnfiedTransi"};
const wchar_t kFilterRows[] = L"BtnThumbnailImage,BtnThumbnailVideo,BtnThumbnailAll,BtnThumbnailAudio";

// Gives one row for each situation of a command. Most rows for bad input tell two failures apart:
// a missing record or a null pointer in it gives E_INVALIDARG, while a name or code that is not
// known gives E_POINTER.
std::vector<SCase> Cases()
{
    // These are static for two reasons. The lambdas in the rows can use them without capturing
    // them, and the c_str() pointers stored in the words stay valid after this function has
    // returned. As plain locals both would dangle by the time a test runs.
    static const std::wstring picture = MediaFile(L"beach.jpg");
    // The second number in the expected PreviewMedia calls depends on the file: 2 for this video
    // and for the song, 0 for the picture and for an empty path.
    static const std::wstring video = MediaFile(L"waves.mp4");
    static const std::wstring song = MediaFile(L"song.mp3");
    static const std::wstring unknown = MediaFile(L"notes.txt");
    // Handed over by address as word 5 of the title card row, so it has to outlive this function
    // as the paths do.
    static SC_Title_Profile title;

    return {
        {"label text without words", L"SelectFlag", nullptr, nullptr, E_INVALIDARG, {}, {}, nullptr},
        {"label text with a null text word",
         L"FolderName",
         nullptr,
         Words({{4, Text(L"SelectedNum")}}),
         E_INVALIDARG,
         {},
         {},
         nullptr},
        {"label text for a name not in the table",
         L"SelectFlag",
         nullptr,
         Words({{3, Text(L"x")}, {4, Text(L"NoSuchRow")}}),
         E_POINTER,
         {},
         {},
         nullptr},
        {"label text differing only in case is taken",
         L"SelectFlag",
         [](SHandlerBench& b) { b.executive.SetText(L"FolderName", L"holiday", FALSE); },
         Words({{3, Text(L"Holiday")}, {4, Text(L"FolderName")}}),
         S_OK,
         {},
         {L"FolderName"},
         [](SHandlerBench& b) {
             std::wstring text;
             // The row held "holiday" and word 3 brings "Holiday". The new spelling has to be
             // stored, so a comparison that ignores case must not treat the two as equal and skip
             // the change.
             EXPECT_EQ(L"Holiday", b.executive.GetText(text, L"FolderName"));
             // The handler has already refreshed the row, as the updates column shows, so the row
             // must not remain listed as changed and waiting.
             EXPECT_FALSE(b.executive.IsInChangedList(L"FolderName"));
         }},
        {"registration without words", L"RegitryInterface", nullptr, nullptr, E_INVALIDARG, {}, {}, nullptr},
        {"registration with an unknown code",
         L"RegitryInterface",
         nullptr,
         Words({{4, 999}}),
         E_POINTER,
         {},
         {},
         nullptr},
        {"registration of a null pane",
         L"RegitryInterface",
         nullptr,
         Words({{4, 256}}),
         E_INVALIDARG,
         {},
         {},
         [](SHandlerBench& b) { EXPECT_EQ(nullptr, b.commands->Navigation()); }},
        {"the pane that registered leaves",
         L"RegitryInterface",
         [](SHandlerBench& b) { b.Register(); },
         [](SCommandParam& p, SHandlerBench& b) {
             // Code 257 takes away the pane that Register() put in place during arrange, and word
             // 5 says which pane is meant. The check then finds no pane, which proves something
             // because there was one before.
             p.words[4] = 257;
             p.words[5] = reinterpret_cast<INT_PTR>(static_cast<INavigationCtrl*>(&b.navigation));
             return true;
         },
         S_OK,
         {},
         {},
         [](SHandlerBench& b) { EXPECT_EQ(nullptr, b.commands->Navigation()); }},
        {"frame grab without words", L"Framegrab", nullptr, nullptr, E_INVALIDARG, {}, {}, nullptr},
        {"frame grab without a path",
         L"Framegrab",
         nullptr,
         Words({{4, Text(L"C:\\a.mp4")}}),
         E_INVALIDARG,
         {},
         {},
         nullptr},
        {"thumbnails without a pane", L"ShowThumbnail", nullptr, Words({{5, 0}}), S_OK, {}, {}, nullptr},
        {"thumbnails without words",
         L"ShowThumbnail",
         [](SHandlerBench& b) { b.Register(); },
         nullptr,
         E_INVALIDARG,
         {},
         {},
         nullptr},
        {"thumbnails before any import leave the pane cleared",
         L"ShowThumbnail",
         [](SHandlerBench& b) { b.Register(); },
         Words({{5, 1}}),
         S_OK,
         {},
         {},
         [](SHandlerBench& b) { EXPECT_EQ(std::vector<std::wstring>{L"Clear"}, b.navigation.calls); }},
        {"thumbnails with -1 keep the pane's filter",
         L"ShowThumbnail",
         [](SHandlerBench& b) {
             // Word 5 is -1 in this row, so the filter set on the pane here has to be the one it
             // is asked to show afterwards. Zero or a positive value would not show whether the
             // pane's own filter had been read.
             b.Register();
             b.navigation.kindFilter = 2;
             // The list ends with this lambda, before the command runs. What ShowThumbnail
             // displays must therefore come from what the commands took over in the merge.
             CMediaFileList list;
             list.AddName(song.c_str());
             list.AddName(picture.c_str());
             b.commands->MergeImportedFiles(&list);
         },
         Words({{5, -1}}),
         S_OK,
         {},
         {},
         [](SHandlerBench& b) {
             // The calls made during arrange are cleared before the command, so these two are the
             // command's own. Clear comes first, and the same command before any import stops
             // after it.
             EXPECT_EQ((std::vector<std::wstring>{L"Clear", L"ShowFiles(2,2)"}), b.navigation.calls);
         }},
        {"the video filter",
         L"BtnThumbnailVideo",
         [](SHandlerBench& b) { b.settings.values[L"LastFolder"] = L"C:\\Shows"; },
         nullptr,
         S_OK,
         {},
         {kFilterRows},
         [](SHandlerBench& b) {
             // The filter buttons exclude each other: the pressed one goes to 1 and All to 0, and
             // all four are refreshed together because more than one may have changed.
             EXPECT_EQ(1, b.executive.GetValue(L"BtnThumbnailVideo", 0));
             EXPECT_EQ(0, b.executive.GetValue(L"BtnThumbnailAll", 0));
             // The handler fills the pane by running a second command through the same table. The
             // row for a repeated press expects just the button's own name here, which shows that
             // the list is not built again.
             EXPECT_EQ((std::vector<std::wstring>{L"BtnThumbnailVideo", L"ShowThumbnail"}), b.executive.executed);
         }},
        {"the video filter pressed again changes nothing",
         L"BtnThumbnailVideo",
         [](SHandlerBench& b) { b.executive.SetValue(L"BtnThumbnailVideo", 1, FALSE); },
         nullptr,
         S_OK,
         {},
         {},
         [](SHandlerBench& b) { EXPECT_EQ(std::vector<std::wstring>{L"BtnThumbnailVideo"}, b.executive.executed); }},
        {"preview of a picture",
         L"ProViewFile",
         nullptr,
         Words({{4, Text(picture.c_str())}, {5, -1}}),
         S_OK,
         {L"PreviewMedia(" + picture + L",0)"},
         {},
         nullptr},
        {"preview of a video",
         L"ProViewFile",
         nullptr,
         Words({{4, Text(video.c_str())}, {5, -1}}),
         S_OK,
         {L"PreviewMedia(" + video + L",2)"},
         {},
         nullptr},
        {"preview with word 5 not -1",
         L"ProViewFile",
         nullptr,
         Words({{4, Text(video.c_str())}, {5, 0}}),
         S_OK,
         {},
         {},
         nullptr},
        {"preview of an unknown type",
         L"ProViewFile",
         nullptr,
         Words({{4, Text(unknown.c_str())}, {5, -1}}),
         S_OK,
         {},
         {},
         nullptr},
        {"preview without words", L"ProViewFile", nullptr, nullptr, E_INVALIDARG, {}, {}, nullptr},
        {"template preview without words", L"ProViewProfile", nullptr, nullptr, E_INVALIDARG, {}, {}, nullptr},
        {"transition preview",
         L"ProViewProfile",
         [](SHandlerBench& b) { b.settings.values[L"CurrentSkinPath"] = L"C:\\Skin"; },
         Words({{3, 1}, {4, 7}}),
         S_OK,
         {L"PreviewTransition(7,C:\\Skin\\A.png,C:\\Skin\\B.png)"},
         {},
         nullptr},
        {"template preview of another type",
         L"ProViewProfile",
         nullptr,
         Words({{3, 5}, {4, 7}}),
         E_INVALIDARG,
         {},
         {},
         nullptr},
        {"add media: a picture, an MP3 and a video",
         L"BtnAddImage",
         [](SHandlerBench& b) {
             // The order matters: slides, music and video are expected in the order chosen even
             // though they are judged in the background, and the one message about the text file
             // follows after all of them.
             b.windows.chosenFiles = {picture, song, video, unknown};
         },
         nullptr,
         S_OK,
         {L"ChooseFiles(Select Files)", L"AddSlide(" + picture + L")", L"AddMusic(" + song + L")",
          L"AddSlide(" + video + L")",
          L"ShowMessage(These files were not added:\n\u2022 notes.txt: it is not a picture, video or music file the "
          L"program "
          L"can use)"},
         {},
         [](SHandlerBench& b) {
             // ASSERT and not EXPECT, because the next lines read the first element and an empty
             // vector would be read out of range.
             ASSERT_EQ(1u, b.windows.choices.size());
             EXPECT_EQ(CUIMainCommands::kImportDialogFlags, b.windows.choices[0].flags);
             EXPECT_EQ(ImportFilterText(), b.windows.choices[0].filter);
             // Never used before: the user's Pictures, not the program folder; then the folder used.
             EXPECT_EQ(nsMedia::UserMediaFolder(nsMedia::EMediaFolder::Pictures), b.windows.choices[0].initialFolder);
             // The folder is stored without its closing backslash: C:\x\beach.jpg gives C:\x. The
             // folder import test builds its setting in the same form.
             EXPECT_EQ(picture.substr(0, picture.find_last_of(L'\\')), b.settings.values[L"LastMediaFolder"]);
         }},
        {"add music",
         L"BtnAddMusic",
         [](SHandlerBench& b) {
             // The same song twice has to be added twice. Nothing in this route may filter out
             // duplicates.
             b.windows.chosenFiles = {song, song};
         },
         nullptr,
         S_OK,
         {L"ChooseFiles(Select Files)", L"AddMusic(" + song + L")", L"AddMusic(" + song + L")"},
         {},
         [](SHandlerBench& b) {
             ASSERT_EQ(1u, b.windows.choices.size());
             EXPECT_EQ(nsMedia::UserMediaFolder(nsMedia::EMediaFolder::Music), b.windows.choices[0].initialFolder);
             // Add Music remembers its folder under a key of its own, so choosing songs does not
             // move the place where the picture dialog opens.
             EXPECT_EQ(song.substr(0, song.find_last_of(L'\\')), b.settings.values[L"LastMusicFolder"]);
         }},
        {"clear",
         L"BtnClear",
         nullptr,
         nullptr,
         S_OK,
         {L"ClearTitleCard", L"ResetSlides", L"RemoveAllMusic", L"PreviewMedia(,0)"},
         kStoryboardAndSlideRows,
         [](SHandlerBench& b) {
             // Nothing acts on an empty storyboard, one transition for all included.
             for (const wchar_t* name : {L"BtnStart", L"BtnDelete", L"BtnClear", L"BtnEdit", L"BtnUnfiedTransi"})
                 EXPECT_EQ(0, b.executive.IsEnabled(name));
         }},
        {"delete the selected title card, the last item",
         L"BtnDelete",
         [](SHandlerBench& b) { b.windows.titleSelected = true; },
         nullptr,
         S_OK,
         {L"RemoveSelectedMusic", L"RemoveSelectedSlide", L"ClearTitleCard", L"PreviewMedia(,0)"},
         kStoryboardAndSlideRows,
         [](SHandlerBench& b) {
             // The title card was the last item, so after its removal the storyboard counts as
             // empty and the buttons that need content go off, just as after BtnClear.
             EXPECT_EQ(0, b.executive.IsEnabled(L"BtnStart"));
             EXPECT_EQ(0, b.executive.IsEnabled(L"BtnDelete"));
             EXPECT_EQ(0, b.executive.IsEnabled(L"BtnClear"));
             EXPECT_EQ(0, b.executive.IsEnabled(L"BtnEdit"));
         }},
        {"one transition for all, on",
         L"BtnUnfiedTransi",
         nullptr,
         nullptr,
         S_OK,
         {L"SetOneTransition(1)", L"ApplyTransitionToAll"},
         {L"BtnUnfiedTransi"},
         [](SHandlerBench& b) { EXPECT_EQ(1, b.executive.GetValue(L"BtnUnfiedTransi", 0)); }},
        {"one transition for all, off",
         L"BtnUnfiedTransi",
         [](SHandlerBench& b) { b.executive.SetValue(L"BtnUnfiedTransi", 1, FALSE); },
         nullptr,
         S_OK,
         {L"SetOneTransition(0)"},
         {L"BtnUnfiedTransi"},
         [](SHandlerBench& b) { EXPECT_EQ(0, b.executive.GetValue(L"BtnUnfiedTransi", 0)); }},
        {"storyboard changed without words", L"OnCmdAddItemRet", nullptr, nullptr, S_OK, {}, {}, nullptr},
        {"storyboard emptied",
         L"OnCmdAddItemRet",
         nullptr,
         Words({{4, 0}}),
         S_OK,
         {},
         kStoryboardAndSlideRows,
         [](SHandlerBench& b) { EXPECT_EQ(0, b.executive.IsEnabled(L"BtnClear")); }},
        {"storyboard filled",
         L"OnCmdAddItemRet",
         [](SHandlerBench& b) { b.executive.SetEnabled(L"BtnStart", 0, 0); },
         Words({{4, 3}}),
         S_OK,
         {},
         kStoryboardAndSlideRows,
         [](SHandlerBench& b) { EXPECT_EQ(1, b.executive.IsEnabled(L"BtnStart")); }},
        {"start button hidden",
         L"OnCmdAddItemRet",
         nullptr,
         Words({{4, -100}, {5, 0}}),
         S_OK,
         {L"ShowMainControl(BtnStart,0)"},
         kStoryboardRows,
         nullptr},
        {"title card selected",
         L"ChangeSelectItem",
         nullptr,
         Words({{4, Sender(g_title)}, {5, reinterpret_cast<INT_PTR>(&title)}}),
         S_OK,
         {L"ClearMusicSelection", L"ClearSlideSelection", L"PreviewTitle"},
         {},
         nullptr},
        {"music block selected",
         L"ChangeSelectItem",
         nullptr,
         Words({{4, Sender(g_music)}, {5, Text(song.c_str())}}),
         S_OK,
         {L"DeselectTitleCard", L"ClearSlideSelection", L"PreviewMedia(" + song + L",2)"},
         {},
         nullptr},
        {"slide with a transition selected",
         L"ChangeSelectItem",
         [](SHandlerBench& b) {
             // The transition number and the following picture come from the windows, not from the
             // parameter record, which carries the path of the selected slide alone. The next row
             // leaves these fields untouched and expects a plain PreviewMedia for the same path.
             b.windows.selectedSlide = true;
             b.windows.selectedPicture = picture;
             b.windows.nextPicture = L"next.jpg";
             b.windows.selectedTransition = 4;
         },
         Words({{4, Sender(g_slides)}, {5, Text(picture.c_str())}}),
         S_OK,
         {L"DeselectTitleCard", L"ClearMusicSelection", L"PreviewTransition(4," + picture + L",next.jpg)"},
         {},
         nullptr},
        {"slide without a transition selected",
         L"ChangeSelectItem",
         nullptr,
         Words({{4, Sender(g_slides)}, {5, Text(picture.c_str())}}),
         S_OK,
         {L"DeselectTitleCard", L"ClearMusicSelection", L"PreviewMedia(" + picture + L",0)"},
         {},
         nullptr},
        {"the selected slide deleted by its key",
         L"ChangeSelectItem",
         nullptr,
         Words({{4, Sender(g_slides)}, {5, Text(L"")}}),
         S_OK,
         {L"DeselectTitleCard", L"ClearMusicSelection", L"PreviewMedia(,0)"},
         {},
         nullptr},
        {"video slide selected",
         L"ChangeSelectItem",
         nullptr,
         Words({{4, Sender(g_slides)}, {5, Text(video.c_str())}}),
         S_OK,
         {L"DeselectTitleCard", L"ClearMusicSelection", L"PreviewMedia(" + video + L",2)"},
         {},
         nullptr},
        {"selection from something that is no view",
         L"ChangeSelectItem",
         nullptr,
         Words({{5, Text(L"x")}}),
         S_OK,
         {},
         {},
         nullptr},
        {"edit with the default frame",
         L"BtnEdit",
         nullptr,
         nullptr,
         S_OK,
         {L"EditTitleCard", L"EditSelectedSlide(1280x720)"},
         {},
         nullptr},
        {"edit with the chosen resolution",
         L"BtnEdit",
         [](SHandlerBench& b) { b.settings.values[L"CurrResolu"] = L"640x360"; },
         nullptr,
         S_OK,
         {L"EditTitleCard", L"EditSelectedSlide(640x360)"},
         {},
         nullptr},
        {"skip the media page next time",
         L"BtnNextSkip",
         nullptr,
         nullptr,
         S_OK,
         {L"UpdateMediaNavigation(BtnNextSkip)"},
         {},
         [](SHandlerBench& b) { EXPECT_EQ(L"1", b.settings.values[L"NextSkp"]); }},
        {"media page finished without pictures",
         L"BtnMediaNavDlgFinish",
         [](SHandlerBench& b) {
             // No pictures are set, so finishing ends the page with 2, the same answer as closing
             // it. With pictures the answer is 1.
             b.Register();
             b.windows.mediaNavigationOpen = true;
         },
         nullptr,
         S_OK,
         {L"EndMediaNavigation(2)"},
         {},
         nullptr},
        {"media page finished with pictures and a song",
         L"BtnMediaNavDlgFinish",
         [](SHandlerBench& b) {
             b.Register();
             b.windows.mediaNavigationOpen = true;
             // The song goes through the list meant for pictures on purpose. AddSlides gets both
             // paths as they were given, while AddMusicFiles gets the song alone.
             b.windows.navigationPictures = {picture, song};
         },
         nullptr,
         S_OK,
         {L"AddSlides(" + picture + L";" + song + L")", L"AddMusicFiles(" + song + L")", L"EndMediaNavigation(1)"},
         {},
         [](SHandlerBench& b) {
             EXPECT_EQ((std::vector<std::wstring>{L"Clear", L"CreateListFromPaths(2)", L"ShowFiles(2,3)"}),
                       b.navigation.calls);
             // What was picked on the page also joins the imported files, so both stay available
             // in the pane after the page has gone.
             EXPECT_EQ(2, b.commands->ImportedFiles()->GetCount());
         }},
        {"media page closed",
         L"BtnMediaNavDlgClose",
         [](SHandlerBench& b) { b.windows.mediaNavigationOpen = true; },
         nullptr,
         S_OK,
         {L"EndMediaNavigation(2)"},
         {},
         nullptr},
        {"media page closed when it is not open", L"BtnMediaNavDlgClose", nullptr, nullptr, S_OK, {}, {}, nullptr},
        {"new project, title page cancelled",
         L"BtnNewProject",
         [](SHandlerBench& b) { b.windows.titleNavigationAnswer = 2; },
         nullptr,
         S_FALSE,
         {L"ClearTitleCard", L"ResetSlides", L"RemoveAllMusic", L"PreviewMedia(,0)", L"RunTitleNavigation"},
         {},
         [](SHandlerBench& b) { EXPECT_EQ(0, b.executive.startRuns); }},
        {"new project through both pages starts a video",
         L"BtnNewProject",
         [](SHandlerBench& b) { b.windows.mediaNavigationAnswer = 1; },
         nullptr,
         S_OK,
         {L"ClearTitleCard", L"ResetSlides", L"RemoveAllMusic", L"PreviewMedia(,0)", L"RunTitleNavigation",
          L"RunMediaNavigation"},
         {},
         [](SHandlerBench& b) { EXPECT_EQ(1, b.executive.startRuns); }},
        {"export buttons go to the export dialog",
         L"BtnAdvset",
         nullptr,
         nullptr,
         S_OK,
         {L"ExportWindowCommand(BtnAdvset)"},
         {},
         nullptr},
        {"a row without a handler", L"BntPlay", nullptr, nullptr, E_NOTIMPL, {}, {}, nullptr},
    };
}

class CommandTableTest : public testing::TestWithParam<SCase> {};

TEST_P(CommandTableTest, RunsAsTheRowSays)
{
    const SCase& c = GetParam();
    // Each row gets its own bench, so settings, button values and logs cannot leak from one row
    // into the next and the rows may stand in any order.
    SHandlerBench bench;
    if (c.arrange)
        c.arrange(bench);
    // Leaves the command under test as the first entry of the command log. Without this, commands
    // run during arrange would come before it and the exact comparisons in the checks would fail.
    bench.executive.executed.clear();
    bench.navigation.calls.clear();
    // The record exists in any case, but its address is passed on just when the row has words.
    // That is how a row tests a missing record apart from a record holding a null word.
    SCommandParam param;
    SCommandParam* words = nullptr;
    if (c.words && c.words(param, bench))
        words = &param;
    EXPECT_EQ(c.result, bench.executive.Execute(c.command, 0, words));
    // Files are judged beside the window: their verdicts land when the judging is done.
    EXPECT_TRUE(testwin::PumpUntil([&] { return !bench.commands->IsJudging(); })) << "the files were never judged";
    // Compared after the wait and not right after Execute, since the lines for added files and the
    // message about refused ones can arrive while messages are pumped.
    EXPECT_EQ(c.calls, bench.windows.calls);
    EXPECT_EQ(c.updates, bench.ui.updates);
    if (c.check)
        c.check(bench);
}

// No name generator is given because the titles contain spaces and commas, which GoogleTest does
// not accept in test names. The tests are numbered instead, so inserting a row shifts the numbers
// after it.
INSTANTIATE_TEST_SUITE_P(Handlers, CommandTableTest, testing::ValuesIn(Cases()));

TEST(CommandHandlerTest, AFrameGrabAsksTheCaptureModuleWithTheWordsItWasGiven)
{
    // Records what it is handed. AddRef and Release do not count, since the object lives on the
    // stack and must not delete itself when the handler lets go of it.
    struct CCapture final : IFrameCapture {
        std::wstring video, jpeg;
        float time = 0;
        SThumbnailInfo* info = nullptr;
        HRESULT STDMETHODCALLTYPE QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
        ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
        ULONG STDMETHODCALLTYPE Release() override { return 1; }
        HRESULT STDMETHODCALLTYPE CaptureFrame(const wchar_t* v, const wchar_t* j, float t, SThumbnailInfo* i) override
        {
            video = v;
            jpeg = j;
            time = t;
            info = i;
            // An unusual success code, chosen so that the final comparison can tell the module's
            // own answer passed through from a fixed S_OK.
            return S_FALSE;
        }
    } capture;
    // Put together by hand because this test supplies its own capture module. The executive, the
    // windows and the capture object are declared before the commands that point to them, so they
    // are destroyed after them.
    SCommandContext context;
    commandtest::CHandlerExecutive executive;
    commandtest::CCountingWindows windows;
    context.executive = &executive;
    context.windows = CommandWindowsOf(windows);
    context.frameCapture = [&](IFrameCapture** out) {
        *out = &capture;
        return S_OK;
    };
    // The context is moved away here, so everything in it has to be set beforehand. The executive
    // and the commands need each other, and the link back can be set only once the commands exist.
    CUIMainCommands commands(std::move(context));
    executive.commands = &commands;
    SThumbnailInfo info{};
    SCommandParam param;
    param.words[1] = reinterpret_cast<INT_PTR>(&info);
    // Word 3 is an integer and arrives as a float of the same size, 1500 to 1500.0, without any
    // conversion of units on the way.
    param.words[3] = 1500;
    param.words[4] = Text(L"C:\\clip.mp4");
    param.words[5] = Text(L"C:\\frame.jpg");
    EXPECT_EQ(S_FALSE, executive.Execute(L"Framegrab", 0, &param));
    EXPECT_EQ(L"C:\\clip.mp4", capture.video);
    EXPECT_EQ(L"C:\\frame.jpg", capture.jpeg);
    EXPECT_FLOAT_EQ(1500.0f, capture.time);
    EXPECT_EQ(&info, capture.info);
}

TEST(CommandHandlerTest, ImportingTwiceKeepsEveryFileAndShowsTheWholeListWithThePanesFilter)
{
    SHandlerBench bench;
    bench.Register();
    // The filter is set before both imports and has to be the one shown at the end. An import that
    // switched to a filter of its own would fail on shownKind.
    bench.navigation.kindFilter = 0;
    bench.windows.menuAnswer = CUIMainCommands::kImportFilesCommand;
    bench.windows.chosenFiles = {MediaFile(L"a.jpg"), MediaFile(L"b.png")};
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnImportFile", 0, nullptr));
    bench.windows.chosenFiles = {MediaFile(L"c.mp3"), MediaFile(L"d.jpg")};
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnImportFile", 0, nullptr));
    EXPECT_EQ(4, bench.commands->ImportedFiles()->GetCount());
    EXPECT_EQ(0, bench.navigation.shownKind);
    EXPECT_EQ(4u, bench.navigation.ShownNames().size());
    // The menu: three items, the device import greyed without an arrived drive.
    EXPECT_EQ((std::vector<std::wstring>{L"Import Media Files", L"Import Directory", L"Sync Portable Devices"}),
              bench.windows.menuTexts);
    // The menu has been opened twice by now, yet one greyed command is expected, so the list
    // describes the latest menu and not the sum of both.
    EXPECT_EQ(std::vector<UINT>{CUIMainCommands::kSyncDevicesCommand}, bench.windows.greyedCommands);
    ASSERT_EQ(2u, bench.windows.choices.size());
    EXPECT_EQ(CUIMainCommands::kImportDialogFlags, bench.windows.choices[1].flags);
    bench.windows.arrivedDrive = true;
    // An answer of 0 stands for a menu closed without a choice. The command still succeeds, and
    // the number of dialogs stays at the two from the earlier imports.
    bench.windows.menuAnswer = 0;
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnImportFile", 0, nullptr));
    EXPECT_TRUE(bench.windows.greyedCommands.empty()) << "a drive arrived: the device import is offered";
    EXPECT_EQ(2u, bench.windows.choices.size()) << "a menu closed without a choice opens no dialog";
}

// The folder import starts where media was taken from last, else in the user's Pictures.
TEST(CommandHandlerTest, TheFolderImportStartsWhereMediaCameFromLast)
{
    testsupport::ScratchFolder last(L"folder-import-start");
    std::wstring lastFolder = last.Path();
    // Takes off the last character so that the value has the form the import itself stores, a
    // folder without a closing backslash.
    lastFolder.pop_back();
    SHandlerBench bench;
    bench.Register();
    bench.windows.menuAnswer = CUIMainCommands::kImportFolderCommand;
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnImportFile", 0, nullptr));
    // Set between the two runs, so one bench shows both cases: the first import finds no
    // remembered folder and starts in Pictures, the second starts in this one. It is the same key
    // that Add Media writes.
    bench.settings.values[L"LastMediaFolder"] = lastFolder;
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnImportFile", 0, nullptr));
    EXPECT_EQ((std::vector<std::wstring>{nsMedia::UserMediaFolder(nsMedia::EMediaFolder::Pictures), lastFolder}),
              bench.windows.folderStarts);
}

// The import menu opens under the button that was clicked, wherever the pane lies.
TEST(CommandHandlerTest, TheImportMenuOpensUnderItsButton)
{
    SHandlerBench bench;
    // A popup without a border, so its client area starts at its window corner and the sums below
    // need no allowance for a frame. The position away from the origin makes a mix-up of client
    // and screen coordinates visible.
    const HWND pane = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 200, 150, 400, 300, nullptr, nullptr,
                                        nullptr, nullptr);
    ASSERT_TRUE(pane);
    const HWND button = ::CreateWindowExW(0, L"BUTTON", L"Import", WS_CHILD | WS_VISIBLE, 280, 4, 104, 28, pane,
                                          nullptr, nullptr, nullptr);
    ASSERT_TRUE(button);
    SCommandParam click;
    // Word 0 is the pane, words 1 and 2 are the click in screen coordinates: 500 and 162. The
    // button covers 480 to 584 across and 154 to 182 down, so the click falls inside it but not on
    // a corner.
    click.words[0] = reinterpret_cast<INT_PTR>(pane);
    click.words[1] = 200 + 300;
    click.words[2] = 150 + 12;
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnImportFile", kCommandClick, &click));
    // The menu belongs at the button's lower left corner, 480 and 182. Using the click point
    // instead would give 500 and 162.
    EXPECT_EQ(bench.windows.menuPoint.x, 200 + 280);
    EXPECT_EQ(bench.windows.menuPoint.y, 150 + 4 + 28);
    ::DestroyWindow(pane);
}

TEST(CommandHandlerTest, TheMoreMenuListsTheLanguagesWithTheCurrentOneChecked)
{
    SHandlerBench bench;
    bench.windows.menuAnswer = CUIMainCommands::kHelpCommand;
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnMore", 0, nullptr));
    wchar_t english[512] = {};
    wchar_t german[512] = {};
    // Windows returns language names in the language of the user's display, so the expected texts
    // are asked for in place of fixed English words. Otherwise the test would depend on the
    // machine it runs on.
    GetLocaleInfoW(1033, LOCALE_SLANGUAGE, english, 512);
    GetLocaleInfoW(1031, LOCALE_SLANGUAGE, german, 512);
    EXPECT_EQ((std::vector<std::wstring>{L"Help", L"Check for Updates", L"Language", std::wstring(L"  ") + english,
                                         std::wstring(L"  ") + german}),
              bench.windows.menuTexts);
    // The command for a language is the base plus its locale number, so 1033 marks English here.
    // SelectLanguage is given the same sum in the tests further down.
    EXPECT_EQ(std::vector<UINT>{CUIMainCommands::kLanguageCommandBase + 1033}, bench.windows.checkedCommands);
    EXPECT_TRUE(bench.language.setCalls.empty());

    // In German every item is German, the languages' names too.
    bench.language.current = 1031;
    bench.windows.menuTexts.clear();
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnMore", 0, nullptr));
    EXPECT_EQ((std::vector<std::wstring>{L"DE:Help", L"DE:Check for Updates", L"DE:Language",
                                         std::wstring(L"  DE:") + english, std::wstring(L"  DE:") + german}),
              bench.windows.menuTexts);
}

// Gives each test a folder with both settings files in a known state and makes it the current
// directory of the process. The tests compare whole file contents, so the bytes written here and
// those expected later have to be changed together.
class LanguageSwitchFilesTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"Vostrel.cfg"), "[LanguageInfo]\r\nLCID=1033\r\n"));
        ASSERT_TRUE(testsupport::WriteBytes(folder.File(L"FileAssocator.ini"), "[Common]\r\nLanguageFile=x\r\n"));
        wchar_t current[MAX_PATH] = {};
        // Read before the directory is changed, since it could not be recovered afterwards.
        GetCurrentDirectoryW(MAX_PATH, current);
        previousFolder = current;
        // A rootless folder name would resolve here.
        ASSERT_TRUE(SetCurrentDirectoryW(folder.Path().c_str()));
    }
    // The current directory belongs to the whole process, so later tests would inherit it. Windows
    // also refuses to remove a folder that is a current directory, and the scratch folder is
    // destroyed after TearDown.
    void TearDown() override { SetCurrentDirectoryW(previousFolder.c_str()); }

    std::string Cfg() { return testsupport::ReadBytes(folder.File(L"Vostrel.cfg")); }

    testsupport::ScratchFolder folder{L"language-switch"};
    std::wstring previousFolder;
};

TEST_F(LanguageSwitchFilesTest, ChoosingGermanWritesItsNumberAndFileAndReloadsTheWindow)
{
    SHandlerBench bench;
    bench.settings.values[L"ExecuteFolder"] = folder.Path();
    EXPECT_EQ(1, bench.commands->SelectLanguage(CUIMainCommands::kLanguageCommandBase + 1031));
    EXPECT_NE(std::string::npos, Cfg().find("LCID=1031"));
    EXPECT_NE(std::string::npos,
              testsupport::ReadBytes(folder.File(L"FileAssocator.ini")).find("LanguageFile=C:\\Language\\Deutsch.lng"));
    // One switch sets the language twice, both times to the chosen number, and the comparison
    // fixes that count.
    EXPECT_EQ((std::vector<LCID>{1031, 1031}), bench.language.setCalls);
    // The main window is reloaded before the slide texts, and the order is part of the
    // expectation.
    EXPECT_EQ((std::vector<std::wstring>{L"ReloadMainSkin", L"ReloadSlideTexts"}), bench.windows.calls);
}

TEST_F(LanguageSwitchFilesTest, TheCurrentLanguageChangesNoFile)
{
    SHandlerBench bench;
    bench.settings.values[L"ExecuteFolder"] = folder.Path();
    // Returns 1, so the command counts as handled although nothing was written, set or reloaded.
    // Below, 32775 is no language command and gives 0, which lets a caller tell the two apart.
    EXPECT_EQ(1, bench.commands->SelectLanguage(CUIMainCommands::kLanguageCommandBase + 1033));
    EXPECT_EQ("[LanguageInfo]\r\nLCID=1033\r\n", Cfg());
    EXPECT_TRUE(bench.language.setCalls.empty());
    EXPECT_EQ(0, bench.commands->SelectLanguage(32775));
}

TEST_F(LanguageSwitchFilesTest, AnEmptyOrRootlessProgramFolderWritesNothingButStillSwitches)
{
    // An empty name, a relative one and a full path that does not exist. The first two would reach
    // the files in the current directory if they were simply joined with a file name, so the
    // unchanged bytes show that they are not.
    for (const wchar_t* executeFolder : {L"", L".", L"Z:\\no\\such\\folder"}) {
        SHandlerBench bench;
        bench.settings.values[L"ExecuteFolder"] = executeFolder;
        EXPECT_EQ(1, bench.commands->SelectLanguage(CUIMainCommands::kLanguageCommandBase + 1031));
        EXPECT_EQ("[LanguageInfo]\r\nLCID=1033\r\n", Cfg()) << executeFolder;
        EXPECT_EQ("[Common]\r\nLanguageFile=x\r\n", testsupport::ReadBytes(folder.File(L"FileAssocator.ini")));
        // Failing to find the files must not stop the switch: the language is still set exactly as
        // in the test with a valid folder.
        EXPECT_EQ((std::vector<LCID>{1031, 1031}), bench.language.setCalls);
    }
}

TEST(CommandHandlerMaximizeTest, FillsTheWorkAreaAndReturnsToTheRememberedRectangle)
{
    CWnd window;
    // A visible window of 400 by 300 well inside the screen. This rectangle has to return after
    // the second press, so it must differ from the work area.
    ASSERT_TRUE(window.CreateEx(0, L"", L"main", WS_POPUP | WS_VISIBLE, RECT{40, 50, 440, 350}, nullptr, 0));
    SHandlerBench bench;
    bench.windows.main = window.m_hWnd;
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnMaximize", 0, nullptr));
    // The work area is the primary screen without the taskbar. It is asked for at run time, since
    // it depends on the machine.
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    RECT now{};
    GetWindowRect(window.m_hWnd, &now);
    EXPECT_EQ(work.right - work.left, now.right - now.left);
    EXPECT_EQ(work.bottom - work.top, now.bottom - now.top);
    // The button's value follows the window: 1 while it fills the work area and 0 after the
    // return. In both directions it is the same command that is run.
    EXPECT_EQ(1, bench.executive.GetValue(L"BtnMaximize", 0));
    EXPECT_FALSE(bench.executive.IsInChangedList(L"BtnMaximize"));
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnMaximize", 0, nullptr));
    GetWindowRect(window.m_hWnd, &now);
    // The outer parentheses are needed because the preprocessor does not treat braces as grouping.
    // Without them the commas in the rectangle would split the macro's arguments.
    EXPECT_EQ((RECT{40, 50, 440, 350}.left), now.left);
    EXPECT_EQ(350, now.bottom);
    EXPECT_EQ(0, bench.executive.GetValue(L"BtnMaximize", 0));
    window.DestroyWindow();
}

TEST(CommandHandlerMaximizeTest, TheFirstRestoreAfterStartingMaximisedCentresTheDesignSize)
{
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    CWnd window;
    // The window fills the work area from the start, so the command has no earlier rectangle to
    // return to. The button's value is not set here; the window's size alone tells that this press
    // is a restore.
    ASSERT_TRUE(window.CreateEx(0, L"", L"main", WS_POPUP | WS_VISIBLE, work, nullptr, 0));
    SHandlerBench bench;
    bench.windows.main = window.m_hWnd;
    EXPECT_EQ(S_OK, bench.executive.Execute(L"BtnMaximize", 0, nullptr));
    RECT now{};
    GetWindowRect(window.m_hWnd, &now);
    EXPECT_EQ(640, now.right - now.left);
    EXPECT_EQ(480, now.bottom - now.top);
    // Half of the spare width lies to the left. With a work area 1920 wide that is (1920 - 640) /
    // 2 = 640 from its left edge.
    EXPECT_EQ(work.left + ((work.right - work.left) - 640) / 2, now.left);
    window.DestroyWindow();
}

} // namespace

// Every import names each file it leaves out with its reason, in one message, and one list of
// what the program can use decides for all of them: the folder's HEIC photo, its clip broken off
// in its header and its photo cut short are named, its songs in five formats come in.
struct SImportRoute {
    // Becomes the end of the test's name, so it may hold letters, digits and underscores but no
    // spaces, and must differ between the routes.
    const char* name;
    const wchar_t* command;
    UINT menuAnswer; // the import menu's choice; 0 for the storyboard buttons
    bool music;      // Add Music: only the songs are offered
};

// The folder of mixed media is made once and shared by all routes, since producing the files takes
// time. The tests must therefore leave its content as it is.
class MixedFolderImport : public testing::TestWithParam<SImportRoute> {
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<testsupport::ScratchFolder>(L"mixed import");
        ASSERT_TRUE(testsupport::MakeMixedMediaFolder(s_folder->Path()));
    }
    // Released here and not at program exit, so the files go as soon as the last route has run.
    static void TearDownTestSuite() { s_folder.reset(); }
    static std::vector<std::wstring> Paths(const std::vector<std::wstring>& names)
    {
        std::vector<std::wstring> paths;
        for (const std::wstring& name : names)
            paths.push_back(s_folder->File(name));
        return paths;
    }
    static std::unique_ptr<testsupport::ScratchFolder> s_folder;
};
std::unique_ptr<testsupport::ScratchFolder> MixedFolderImport::s_folder;

TEST_P(MixedFolderImport, NamesEachFileLeftOutOnceWithItsReasonAndTakesTheRest)
{
    using testsupport::EMixedKind;
    const SImportRoute& route = GetParam();
    SHandlerBench bench;
    bench.Register();
    std::vector<std::wstring> all;
    for (const testsupport::SMixedFile& file : testsupport::MixedMediaFiles())
        all.push_back(s_folder->File(file.name));
    if (route.menuAnswer == CUIMainCommands::kImportFolderCommand) {
        std::wstring folder = s_folder->Path();
        // The chosen folder is passed without its last character, the closing separator, in the
        // form used for the stored folders.
        folder.pop_back();
        bench.windows.chosenFolder = folder;
    } else {
        // Each file chosen, the damaged clip twice: it is named once.
        bench.windows.chosenFiles = all;
        bench.windows.chosenFiles.push_back(s_folder->File(L"Seilbahn kaputt.mp4"));
    }
    bench.windows.menuAnswer = route.menuAnswer;
    // Makes sure that the single message counted below comes from this import and not from the
    // setup.
    bench.windows.calls.clear();
    EXPECT_EQ(S_OK, bench.executive.Execute(route.command, 0, nullptr));
    EXPECT_TRUE(testwin::PumpUntil([&] { return !bench.commands->IsJudging(); })) << "the files were never judged";

    // Add Music offers only the songs: anything else is no music, said without reading it.
    std::vector<std::wstring> expectedLines;
    // The expected lines follow from the kind of each file. For Add Music a good picture is
    // refused as well, with one common reason; on the other routes just the refused files are
    // named, each with its own reason.
    for (const testsupport::SMixedFile& file : testsupport::MixedMediaFiles()) {
        if (route.music && file.kind != EMixedKind::Music)
            expectedLines.push_back(std::wstring(L"\u2022 ") + file.name + L": it is not music the program can use");
        else if (!route.music && file.kind == EMixedKind::Refused)
            expectedLines.push_back(std::wstring(L"\u2022 ") + file.name + L": " + file.reason);
    }
    std::vector<std::wstring> messages;
    // rfind with position 0 is a test for the prefix. "ShowMessage(" has 12 characters and the
    // closing bracket is one more, so 13 come off the length: "ShowMessage(ab)" has 15 and leaves
    // the 2 characters "ab".
    for (const std::wstring& call : bench.windows.calls)
        if (call.rfind(L"ShowMessage(", 0) == 0)
            messages.push_back(call.substr(12, call.size() - 13));
    ASSERT_EQ(1u, messages.size()) << "one message for the whole import: "
                                   << testing::PrintToString(bench.windows.calls);
    // The folder's own order for a folder, the order chosen otherwise: compared as a set of lines.
    std::vector<std::wstring> lines;
    // Splits at line breaks. When none is left, find returns npos and min turns it into the
    // length, so the last line is taken too. For "a\nb" the starts are 0 and 2, then 4 lies beyond
    // the length 3 and the loop ends.
    for (size_t start = 0; start <= messages[0].size();) {
        const size_t end = std::min(messages[0].find(L'\n', start), messages[0].size());
        lines.push_back(messages[0].substr(start, end - start));
        start = end + 1;
    }
    ASSERT_FALSE(lines.empty());
    // The heading is checked and removed before sorting, because sorting could move it in among
    // the file lines.
    EXPECT_EQ(L"These files were not added:", lines.front());
    lines.erase(lines.begin());
    std::sort(lines.begin(), lines.end());
    std::sort(expectedLines.begin(), expectedLines.end());
    // Sorting keeps duplicates, so naming the damaged clip twice would make the lists differ in
    // length and fail here.
    EXPECT_EQ(expectedLines, lines);

    // The import menu fills the pane, the storyboard buttons fill the strips. The two groups are
    // checked differently, hence the early return.
    if (route.menuAnswer != 0) {
        std::vector<std::wstring> expected = Paths(testsupport::MixedNames(EMixedKind::Picture));
        for (EMixedKind kind : {EMixedKind::Clip, EMixedKind::Music})
            for (const std::wstring& path : Paths(testsupport::MixedNames(kind)))
                expected.push_back(path);
        std::vector<std::wstring> shown = bench.navigation.ShownNames();
        std::sort(expected.begin(), expected.end());
        std::sort(shown.begin(), shown.end());
        EXPECT_EQ(expected, shown) << "the pane lists what can be used, and nothing else";
        return;
    }
    // Goes over every file and not just the good ones, so a refused file that was added anyway is
    // found by its expected count of 0.
    for (const testsupport::SMixedFile& file : testsupport::MixedMediaFiles()) {
        const std::wstring path = s_folder->File(file.name);
        const bool slide = !route.music && (file.kind == EMixedKind::Picture || file.kind == EMixedKind::Clip);
        EXPECT_EQ(slide ? 1u : 0u, bench.windows.Count(L"AddSlide(" + path + L")")) << path;
        // Needs no look at the route: songs are taken by Add Media and by Add Music alike, while
        // slides are expected from Add Media alone.
        EXPECT_EQ(file.kind == EMixedKind::Music ? 1u : 0u, bench.windows.Count(L"AddMusic(" + path + L")")) << path;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Routes, MixedFolderImport,
    testing::Values(SImportRoute{"ImportDirectory", L"BtnImportFile", CUIMainCommands::kImportFolderCommand, false},
                    SImportRoute{"ImportMediaFiles", L"BtnImportFile", CUIMainCommands::kImportFilesCommand, false},
                    SImportRoute{"AddMedia", L"BtnAddImage", 0, false},
                    SImportRoute{"AddMusic", L"BtnAddMusic", 0, true}),
    [](const testing::TestParamInfo<SImportRoute>& info) { return info.param.name; });
