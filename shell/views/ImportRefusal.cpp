// The import's refusals: the reason per file and the one message that names them.
#include "shell/views/ImportRefusal.h"

#include <algorithm>

#include "common/ChoiceBox.h"
#include "common/Path.h"
#include "engine/production/InputCheck.h"
#include "interfaces/AppSettings.h"
#include "media/PictureDecodeCheck.h"
#include "shell/views/ViewHelpers.h"

namespace nsStoryboard {
namespace {

// Files offered for import are sorted into usable and refused ones, and the refused ones end up in
// a single message. KeepUsable runs the whole path: ImportProblem gives a reason per file,
// RefusalMessage joins the reasons, and ShowRefusal displays them. An empty reason means that the
// file is accepted. Reasons stay untranslated until the message is built, because they serve as
// keys for the translation.
constexpr wchar_t kNotAddedHeadline[] = L"These files were not added:";

const wchar_t* WrongKindReason(EImportTarget target)
{
    switch (target) {
    case EImportTarget::Slides:
        return L"it is not a picture or video the program can use";
    case EImportTarget::Music:
        return L"it is not music the program can use";
    default:
        return L"it is not a picture, video or music file the program can use";
    }
}

// Kinds are 0 picture, 1 video and 2 audio. A video is thus taken for Slides and Media but refused
// for Music, and an unknown kind such as -1 is refused everywhere.
bool Takes(EImportTarget target, int kind)
{
    switch (target) {
    case EImportTarget::Slides:
        return kind == 0 || kind == 1;
    case EImportTarget::Music:
        return kind == 2;
    default:
        return kind >= 0 && kind <= 2;
    }
}

} // namespace

std::wstring KindProblem(int kind, EImportTarget target)
{
    return Takes(target, kind) ? std::wstring() : std::wstring(WrongKindReason(target));
}

std::wstring ImportProblem(const std::wstring& path, int kind, EImportTarget target)
{
    // The kind is tested first, so a file of the wrong sort is refused without being opened.
    if (!Takes(target, kind))
        return WrongKindReason(target);
    // Videos and music share one check; its second argument tells it that the file is audio.
    if (kind != 0)
        return MediaFileProblem(path, kind == 2);
    std::wstring problem = PictureProblem(path);
    // A photo cut short passes by its header and would become a slide without a picture.
    if (problem.empty() && !PictureDecodesWhole(path.c_str()))
        problem = kDamagedPicture;
    return problem;
}

std::wstring RefusalMessage(const std::vector<SRefusedFile>& refused, ILanguageManager* language)
{
    std::wstring text = Translate(language, kNotAddedHeadline, nullptr);
    // Holds pointers into "refused", which outlives this function's work, so no path is copied.
    std::vector<const std::wstring*> named;
    for (const SRefusedFile& file : refused) {
        // A file chosen twice is named once.
        if (std::any_of(named.begin(), named.end(), [&](const std::wstring* path) {
                // Full paths are compared without regard to case: "C:\A.jpg" and "c:\a.JPG" are
                // one file. Two files of the same name in different folders both appear, though
                // the message shows just the file name. For a duplicate, the first reason stands.
                return ::CompareStringOrdinal(path->c_str(), -1, file.path.c_str(), -1, TRUE) == CSTR_EQUAL;
            }))
            continue;
        named.push_back(&file.path);
        // A mark before each file: a reason that wraps still reads as part of its file.
        text += L"\n\u2022 " + nsWin::FileNameOf(file.path) + L": " + Translate(language, file.reason, nullptr);
    }
    return text;
}

std::vector<std::wstring> KeepUsable(const std::vector<std::wstring>& paths, EImportTarget target, HWND owner,
                                     ILanguageManager* language, IAppSettings* settings)
{
    std::vector<std::wstring> usable;
    std::vector<SRefusedFile> refused;
    // A usable path given twice is kept twice; duplicates are dropped from the message alone.
    for (const std::wstring& path : paths) {
        std::wstring problem = ImportProblem(path, MediaKindOf(path), target);
        if (problem.empty())
            usable.push_back(path);
        else
            refused.push_back({path, std::move(problem)});
    }
    ShowRefusal(refused, owner, language, settings);
    return usable;
}

void ShowRefusal(const std::vector<SRefusedFile>& refused, HWND owner, ILanguageManager* language,
                 IAppSettings* settings)
{
    if (refused.empty())
        return;
    wchar_t caption[260] = {};
    if (settings)
        settings->GetString(L"AppName", caption, 260, 0);
    // Without settings or a program name the caption stays empty and is not sent for translation.
    const std::wstring shownCaption = caption[0] ? Translate(language, caption, nullptr) : std::wstring();
    ShowChoiceBox(owner, RefusalMessage(refused, language), shownCaption, MB_OK | MB_ICONWARNING);
}

} // namespace nsStoryboard
