// Installing a template package: checked whole, then written file by file beside the title
// folder and put in place in one rename. The package is read in blocks in both passes.
#include "shell/views/titlenav/TemplatePackage.h"

#include <windows.h>

#include <algorithm>

#include "common/FileSystem.h"
#include "common/Handle.h"
#include "shell/views/titlenav/PackageFolders.h"
#include "shell/views/titlenav/PackageStream.h"
#include "shell/views/titlenav/TemplatePackageCheck.h"

namespace nsTitleNav {
namespace {

// An install makes two passes over one open package: the first checks it and collects the items,
// the second writes them into a staging folder beside the target. Only then is an older folder
// moved aside and the staging folder renamed into its place. The stream's block hook links reading
// to progress and cancelling in both passes, through a few local variables that the install
// updates between steps. Failures before the swap remove the staging folder and leave the old
// title as it was.
bool IsFolder(const std::wstring& path)
{
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The contents go first because RemoveDirectoryW takes only an empty folder. No result is given: a
// folder that stays shows up when the next create or rename fails.
void RemoveFolder(const std::wstring& folder)
{
    if (!IsFolder(folder))
        return;
    nsWin::DeleteFolderContents(folder);
    ::RemoveDirectoryW(folder.c_str());
}

// The install's percentages over both passes (a file made counts as much as a block read:
// making many small files is the slow part), and its cancel.
class CInstallSteps {
public:
    // A picture of 1 KB thus counts as 65 KB of work.
    static constexpr uint64_t kFileWeight = 64 * 1024;

    // The control is kept by reference and must outlive this object. A total of zero becomes one,
    // so Step never divides by zero.
    CInstallSteps(const SInstallControl& control, uint64_t total) : m_control(control) { SetTotal(total); }
    void SetTotal(uint64_t total) { m_total = total ? total : 1; }

    // False once the install is cancelled.
    bool Step(uint64_t done)
    {
        // Work beyond the total is cut to it, so the result stays within 0 to 100: 30 of 120 shows
        // 25.
        Show(static_cast<int>(std::min<uint64_t>(done, m_total) * 100 / m_total));
        return !IsCancelled();
    }
    // The bar never goes back (the second pass's share is known only once the first has ended).
    void Show(int percent)
    {
        if (percent <= m_shown)
            return;
        m_shown = percent;
        if (m_control.progress)
            m_control.progress(percent);
    }
    bool IsCancelled() const { return m_control.cancelled && m_control.cancelled(); }

private:
    const SInstallControl& m_control;
    uint64_t m_total = 1;
    // Starting below zero lets the first 0 percent be reported.
    int m_shown = -1;
};

// CREATE_NEW refuses a file that already exists, so no item can overwrite another. The seek is
// needed because the check left the stream at the end of the body. A file half written on failure
// goes with the staging folder, which the caller removes.
bool WriteItem(CPackageStream& stream, const SPackageItem& item, const std::wstring& path)
{
    nsWin::CHandle file(
        ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid() || !stream.Seek(item.offset))
        return false;
    return stream.Pass(item.size, [&](const char* bytes, size_t count) {
        DWORD written = 0;
        return ::WriteFile(file.Get(), bytes, static_cast<DWORD>(count), &written, nullptr) && written == count;
    });
}

} // namespace

std::wstring InstallTemplatePackage(const std::wstring& packagePath, const std::wstring& templateFolder,
                                    const std::wstring& folderName, std::wstring& problem,
                                    const SInstallControl& control)
{
    // With no work asked for, the counts go to a local, so the code below needs no null test.
    SInstallWork ownWork;
    SInstallWork& work = control.work ? *control.work : ownWork;
    // Nobody writes the package while it is read twice.
    nsWin::CHandle file(::CreateFileW(packagePath.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    CPackageStream stream(file.Get());
    if (!file.IsValid() || stream.Size() > kMaxPackageBytes) {
        problem = L"The downloaded template cannot be read.";
        return {};
    }
    // Checked first: the share of the package read; then written: each file's bytes and its making.
    CInstallSteps steps(control, 2 * stream.Size());
    // The hook holds these three by reference: changing them later switches what it measures
    // without setting a new hook.
    uint64_t done = 0;
    uint64_t itemStart = 0;
    bool writing = false;
    // While checking, the bytes read count against twice the package size, so half of the package
    // read shows 25 percent. While writing, the finished work counts plus the way into the current
    // item.
    stream.SetBlockHook(
        [&] { return steps.Step(writing ? done + (stream.Position() - itemStart) : stream.GetBytesRead()); });
    // Null until the staging folder exists, so finish can also run on the earlier returns.
    const CPackageFolders* made = nullptr;
    const auto finish = [&] {
        work.bytesRead = stream.GetBytesRead();
        work.largestHeld = stream.GetLargestHeld();
        if (made) {
            work.folderRequests = made->GetRequests();
            work.foldersByHostPath = made->GetMadeByHostPath();
        }
    };
    const std::wstring cancelled = L"The template's install was cancelled.";
    std::vector<SPackageItem> items;
    if (!CheckTemplatePackage(stream, items, problem)) {
        // A cancel stops the reading and so looks like an unreadable package; its own message
        // replaces that one.
        if (steps.IsCancelled())
            problem = cancelled;
        finish();
        return {};
    }
    const std::wstring titles = templateFolder + L"\\Title";
    ::CreateDirectoryW(titles.c_str(), nullptr);
    const std::wstring target = titles + L"\\" + folderName;
    // Both names lie beside the target, so each move is a rename within one folder and copies
    // nothing.
    const std::wstring staging = target + L".installing";
    const std::wstring previous = target + L".previous";
    // An interrupted install may have left these; MoveFileW and CreateDirectoryW do not replace an
    // existing folder.
    RemoveFolder(staging);
    RemoveFolder(previous);
    if (!::CreateDirectoryW(staging.c_str(), nullptr)) {
        problem = L"The folder " + staging + L" cannot be made.";
        finish();
        return {};
    }
    CPackageFolders folders(staging);
    made = &folders;
    uint64_t total = stream.Size();
    for (const SPackageItem& item : items)
        total += item.size + CInstallSteps::kFileWeight;
    // The first pass now counts as finished work. Its share may be smaller than the percentage
    // already shown; Show then holds the bar until the work catches up.
    steps.SetTotal(total);
    done = stream.Size();
    writing = true;
    for (const SPackageItem& item : items) {
        // Set before the item is read, since the hook subtracts it from the position. The item's
        // folder must also exist first: CreateFileW makes no parent folders.
        itemStart = item.offset;
        const bool written = folders.MakeFor(item.name) && WriteItem(stream, item, staging + L"\\" + item.name);
        done += item.size + CInstallSteps::kFileWeight;
        // Stepping after each file also notices a cancel between files.
        if (!written || !steps.Step(done)) {
            problem = steps.IsCancelled() ? cancelled : L"The template's file " + item.name + L" cannot be written.";
            RemoveFolder(staging);
            finish();
            return {};
        }
    }
    finish();
    // The old folder is renamed, not deleted, so it can be moved back if the second rename fails.
    const bool hadOld = IsFolder(target);
    if (hadOld && !::MoveFileW(target.c_str(), previous.c_str())) {
        problem = L"The installed template " + target + L" is in use and cannot be replaced.";
        RemoveFolder(staging);
        return {};
    }
    if (!::MoveFileW(staging.c_str(), target.c_str())) {
        problem = L"The template cannot be put in place at " + target + L".";
        if (hadOld)
            ::MoveFileW(previous.c_str(), target.c_str());
        RemoveFolder(staging);
        return {};
    }
    // The old title is deleted only now that the new one stands in its place.
    RemoveFolder(previous);
    steps.Show(100);
    return target + L"\\Template.xml";
}

void RemoveTitleFolder(const std::wstring& templateFolder, const std::wstring& folderName)
{
    // An empty name would point at the "Title" folder itself and remove every installed title.
    if (!folderName.empty())
        RemoveFolder(templateFolder + L"\\Title\\" + folderName);
}

} // namespace nsTitleNav
