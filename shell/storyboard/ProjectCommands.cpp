// Saving and opening a project: the file on one side, the storyboard and its commands on the other.
#include "shell/storyboard/ProjectCommands.h"

#include <algorithm>
#include <cwchar>

#include "interfaces/CommandExecutive.h"
#include "interfaces/UIOperation.h"

namespace nsProject {

std::wstring WithProjectExtension(const std::wstring& path)
{
    const size_t length = std::char_traits<wchar_t>::length(kProjectExtension);
    // File names on Windows do not tell cases apart: "show.kvz" already is a project name.
    if (path.size() >= length && ::_wcsicmp(path.c_str() + path.size() - length, kProjectExtension) == 0)
        return path;
    return path + kProjectExtension;
}

SProjectOutcome SaveProject(const std::wstring& path, CStoryboard& storyboard)
{
    std::vector<SC_Slide_Item> items;
    storyboard.FillProjectItems(items);
    const SProjectSaveResult saved = WriteProjectFile(path, WriteProjectText(items, storyboard.Music()));
    if (saved.saved)
        return {true, {}};
    return {false, L"The project was not saved.\n" + saved.error};
}

SProjectOutcome OpenProject(const std::wstring& path, CStoryboard& storyboard, ICommandExecutive* executive,
                            IUIOperation* ui)
{
    const SProjectReadResult read = ReadProjectFile(path);
    if (read.status == EProjectRead::NotAProject)
        return {false, kInvalidProjectText};
    storyboard.Clear();
    if (read.content.title)
        storyboard.SetTitleProfile(*read.content.title);
    // A slide of the file: type 0 a picture, any other a video.
    for (const SProjectSlide& slide : read.content.slides)
        storyboard.AddSlide({slide.type == SlideTypePicture ? nsStoryboard::SlotPicture : nsStoryboard::SlotVideo,
                             slide.path, slide.transition});
    storyboard.AddMusic(read.content.music);
    UpdateStoryboardCommands(storyboard, executive, ui);
    if (read.status == EProjectRead::Complete)
        return {true, {}};
    return {true, L"The project was opened, but parts of it could not be read:\n" + DescribeProblems(read.problems)};
}

std::wstring StoryboardText(CStoryboard& storyboard)
{
    std::vector<SC_Slide_Item> items;
    storyboard.FillProjectItems(items);
    const std::vector<std::wstring>& music = storyboard.Music();
    if (items.empty() && music.empty())
        return std::wstring();
    return WriteProjectText(items, music);
}

void EnableStoryboardCommands(int enabled, ICommandExecutive* executive, IUIOperation* ui)
{
    if (executive)
        for (const wchar_t* name : {L"BtnStart", L"BtnDelete", L"BtnClear", L"BtnEdit"})
            executive->SetEnabled(name, enabled, TRUE);
    if (ui)
        ui->UpdateUI(L"BtnStart,BtnSaveVideo,BtnDelete,BtnClear,BtnEdit");
}

void UpdateStoryboardCommands(CStoryboard& storyboard, ICommandExecutive* executive, IUIOperation* ui)
{
    std::vector<SC_Slide_Item> items;
    storyboard.FillProjectItems(items);
    EnableStoryboardCommands(items.empty() ? 0 : 1, executive, ui);
    FollowSlides(items, executive, ui);
}

void FollowSlides(const std::vector<SC_Slide_Item>& items, ICommandExecutive* executive, IUIOperation* ui)
{
    const bool slides =
        std::any_of(items.begin(), items.end(), [](const SC_Slide_Item& item) { return item.type != SlideTypeTitle; });
    if (executive)
        executive->SetEnabled(L"BtnUnfiedTransi", slides ? 1 : 0, TRUE);
    if (ui)
        ui->UpdateUI(L"BtnUnfiedTransi");
}

std::wstring DescribeProblems(const std::vector<std::wstring>& problems, size_t maxLines)
{
    std::wstring text;
    const size_t shown = std::min(problems.size(), maxLines);
    for (size_t i = 0; i < shown; ++i)
        text += (i ? L"\n" : L"") + problems[i];
    if (problems.size() > shown)
        text += L"\n... and " + std::to_wstring(problems.size() - shown) + L" more.";
    return text;
}

} // namespace nsProject
