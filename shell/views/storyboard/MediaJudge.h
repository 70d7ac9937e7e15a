// Files judged beside the window: an import hands its paths over and gets, on the user-interface
// thread, the ones that can be used and the ones refused with their reasons. The reading (a
// picture decoded whole, a clip's first frame, a song's sound) can take seconds for a folder of
// clips; the window answers meanwhile and shows how far the judging is.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "classlib/UITask.h"
#include "shell/views/ImportRefusal.h"

namespace nsStoryboard {

// The verdict on a path for a target (ImportProblem with the kind its extension gives), kept while
// the file stays as it was (same size and last write time): a file judged at the import is not
// read again when it is dropped on a strip. Any thread.
std::wstring JudgedProblem(const std::wstring& path, EImportTarget target);
// The production's check of one input through the same verdicts: pictures decoded whole, clips by
// their first frame, music by its sound.
std::wstring JudgeStoryboardInput(const std::wstring& path, int slideType, bool music);

struct SVerdict {
    std::vector<std::wstring> usable;  // in the order given
    std::vector<SRefusedFile> refused; // in the order given
};

class CMediaJudge {
public:
    using Problem = std::function<std::wstring(const std::wstring& path, EImportTarget target)>;
    using Done = std::function<void(SVerdict verdict)>;

    explicit CMediaJudge(Problem problem = JudgedProblem, int lanes = 0);
    // Files not yet judged are left; a file being read is waited for.
    ~CMediaJudge();
    CMediaJudge(const CMediaJudge&) = delete;
    CMediaJudge& operator=(const CMediaJudge&) = delete;

    // On the user-interface thread: the paths are judged in turn after those handed over before;
    // `done` runs on this thread with the verdict (not when the judge ends first).
    void Judge(std::vector<std::wstring> paths, EImportTarget target, Done done);
    // Called on the user-interface thread while files are judged, and once more when a batch is
    // done; Judged() and Total() then say how far it is.
    void SetProgress(std::function<void()> progress);
    bool IsBusy() const;
    size_t Judged() const; // of the files handed over and not yet done
    size_t Total() const;
    // Files handed to any judge of the process whose verdict has not landed yet.
    static size_t FilesInFlight();

private:
    struct SBatch {
        std::vector<std::wstring> paths;
        EImportTarget target = EImportTarget::Media;
        Done done;
    };
    void Work();
    void JudgeBatch(SBatch& batch, std::vector<std::wstring>& problems);
    void ReportProgress();

    const Problem m_problem;
    const int m_lanes;
    CUITaskQueue m_ui;
    std::function<void()> m_progress;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<SBatch> m_batches;
    bool m_stopping = false;
    std::atomic<size_t> m_judged{0};
    std::atomic<size_t> m_total{0};
    std::atomic<bool> m_progressPosted{false};
    std::thread m_worker;
};

// "Checking 3 of 12" in the user's language, for a judge at work; empty when idle.
std::wstring CheckingText(const CMediaJudge& judge, ILanguageManager* language);

} // namespace nsStoryboard
