// Writing the project file: the element tree of a storyboard, and a save that replaces the old
// file only once the new one is complete on disk.
#include "shell/storyboard/ProjectFile.h"

#include <windows.h>

#include "common/Handle.h"
#include "common/MarkupDocument.h"
#include "common/Path.h"
#include "common/StringConv.h"

namespace nsProject {

namespace {

// Builds the XML text of a storyboard and puts it on disk in place of the old project file.
// WriteProjectText adds the items and then the music, with AddTitle filling in the title card; the
// element order and attribute names are those the reader looks for, so both sides must change
// together. WriteProjectFile takes any finished text, writes it to a temporary file, flushes it
// and renames it over the target, cleaning up when a later step fails.
template <typename Element>
void AddTiming(nsWin::CMarkupDocument& doc, const Element& element)
{
    doc.AddChildAttrib(L"StartTime", element.start);
    doc.AddChildAttrib(L"Stop", element.stop);
    doc.AddChildAttrib(L"EndTime", element.end);
    doc.AddChildAttrib(L"Effect", element.style);
}

void AddLocation(nsWin::CMarkupDocument& doc, const RECT& location)
{
    doc.AddChildAttrib(L"Left", location.left);
    doc.AddChildAttrib(L"Top", location.top);
    doc.AddChildAttrib(L"Bottom", location.bottom);
    doc.AddChildAttrib(L"Right", location.right);
}

// The main position is the title's item.
void AddTitle(nsWin::CMarkupDocument& doc, const SC_Title_Profile& title)
{
    doc.AddChildElem(L"Title");
    doc.AddChildAttrib(L"Duration", title.totalTimeMs);
    doc.AddChildAttrib(L"Thumb", title.thumbPath);
    doc.AddChildAttrib(L"Width", title.width);
    doc.AddChildAttrib(L"Height", title.height);
    // From here on new children belong to the title and no longer to its item. OutOfElem at the
    // end undoes this, so that the next item is added beside this one and not inside it.
    doc.IntoElem();
    for (const SC_Title_Image& image : title.images) {
        doc.AddChildElem(L"Image Elements");
        doc.AddChildAttrib(L"Path", image.path);
        AddTiming(doc, image);
        AddLocation(doc, image.location);
    }
    for (const SC_Title_Text& text : title.texts) {
        doc.AddChildElem(L"Text Elements");
        doc.AddChildAttrib(L"Text", text.content);
        AddTiming(doc, text);
        doc.AddChildAttrib(L"Font", text.font);
        doc.AddChildAttrib(L"FontColor", static_cast<int>(text.color));
        AddLocation(doc, text.location);
    }
    doc.OutOfElem();
}

std::wstring SystemMessage(DWORD error)
{
    wchar_t* buffer = nullptr;
    const DWORD length =
        FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                       nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::wstring();
    // FormatMessageW allocated the buffer, so it must be released with LocalFree; the text was
    // copied before. After a failure the pointer is still null, which LocalFree accepts.
    LocalFree(buffer);
    // System messages end in a full stop and a line break. Both are removed because Failed adds
    // its own full stop.
    while (!text.empty() &&
           (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ' || text.back() == L'.'))
        text.pop_back();
    if (text.empty())
        text = L"error " + std::to_wstring(error);
    return text;
}

SProjectSaveResult Failed(const std::wstring& what, DWORD error)
{
    return {false, what + L": " + SystemMessage(error) + L"."};
}

} // namespace

std::wstring WriteProjectText(const std::vector<SC_Slide_Item>& items, const std::vector<std::wstring>& music)
{
    nsWin::CMarkupDocument doc;
    doc.AddDeclaration();
    doc.AddElem(L"ZPJ Project");
    doc.IntoElem();
    int index = 0;
    for (const SC_Slide_Item& item : items) {
        const bool title = item.type == SlideTypeTitle;
        // Skipped before the index is taken, so the written items are numbered 0, 1, 2 without
        // gaps. A title card in front thus gets index 0, without which ReadItem would ignore it.
        if (title ? item.titleProfile == nullptr : item.type != SlideTypePicture && item.type != SlideTypeVideo)
            continue;
        doc.AddElem(L"Item Element");
        doc.AddAttrib(L"Index", index++);
        doc.AddAttrib(L"Tpye", item.type);
        if (title) {
            AddTitle(doc, *item.titleProfile);
        } else {
            doc.AddAttrib(L"InputFile", item.sourcePath);
            doc.AddAttrib(L"Effect", item.transitionKind);
        }
    }
    // Written even when there is no music, as an empty element.
    doc.AddElem(L"Music");
    for (const std::wstring& path : music)
        doc.AddChildElem(L"Path", path);
    return doc.GetDoc();
}

SProjectSaveResult WriteProjectFile(const std::wstring& path, std::wstring_view text)
{
    if (path.empty())
        return {false, L"No file name was given."};
    const std::string bytes = nsWin::WideToUtf8(text);
    // The temporary file sits beside the target, so that the replacement is a rename on one volume.
    const std::wstring temporary = path + L"." + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    {
        // Opened without sharing, and in a block of its own so that the handle is closed before
        // the rename.
        nsWin::CHandle file(
            CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.IsValid())
            return Failed(L"The project could not be written to " + nsWin::FolderOf(path), GetLastError());
        DWORD written = 0;
        // The flush is part of success: the data must have left the system's cache before the old
        // file is given up.
        const bool complete = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                              written == bytes.size() && FlushFileBuffers(file);
        if (!complete) {
            // Fetched before closing and deleting, which may overwrite it. A write that succeeds
            // but comes up short may leave no error code; a full disk is then reported.
            const DWORD error = GetLastError();
            file.Close();
            DeleteFileW(temporary.c_str());
            return Failed(L"The project could not be written completely", error ? error : ERROR_DISK_FULL);
        }
    }
    // The old file is replaced only here. With write-through the call returns only once the move
    // has reached the disk.
    if (!MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = GetLastError();
        DeleteFileW(temporary.c_str());
        return Failed(L"The project could not replace " + path, error);
    }
    return {true, {}};
}

} // namespace nsProject
