// The judging of imported files on threads of its own, with the verdicts remembered per file.
#include "shell/views/storyboard/MediaJudge.h"

#include <windows.h>

#include <algorithm>
#include <map>

#include "engine/records/SlideItem.h"
#include "media/MediaExtensionTable.h"
#include "shell/views/storyboard/StoryboardViewHelpers.h"

namespace nsStoryboard {
namespace {

// A file as it was when judged: another size or write time is another file.
struct SFileStamp {
    unsigned long long size = 0;
    unsigned long long written = 0;
    bool operator==(const SFileStamp&) const = default;
};

bool StampOf(const std::wstring& path, SFileStamp& stamp)
{
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    stamp.size = (static_cast<unsigned long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    stamp.written = (static_cast<unsigned long long>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                    data.ftLastWriteTime.dwLowDateTime;
    return true;
}

struct SVerdictEntry {
    SFileStamp stamp;
    std::wstring problem;
};

// Keyed by the path folded to one case and the kind it was judged as.
std::mutex g_verdictLock;
std::map<std::pair<std::wstring, int>, SVerdictEntry> g_verdicts;
constexpr size_t kMostVerdicts = 20000; // beyond any real import; the oldest are not worth a policy

std::wstring CachedProblem(const std::wstring& path, int kind, EImportTarget target)
{
    SFileStamp stamp;
    if (!StampOf(path, stamp))
        return ImportProblem(path, kind, target); // not there: said at once, nothing to keep
    std::wstring folded = path;
    // Windows' own folding, as the file system compares names.
    ::CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
    const auto key = std::make_pair(std::move(folded), kind);
    {
        std::lock_guard<std::mutex> guard(g_verdictLock);
        const auto found = g_verdicts.find(key);
        if (found != g_verdicts.end() && found->second.stamp == stamp)
            return found->second.problem;
    }
    // Judged for any target that takes the kind: the content decides, not where it goes.
    std::wstring problem = ImportProblem(path, kind, EImportTarget::Media);
    std::lock_guard<std::mutex> guard(g_verdictLock);
    if (g_verdicts.size() >= kMostVerdicts)
        g_verdicts.clear();
    g_verdicts[key] = {stamp, problem};
    return problem;
}

std::atomic<size_t> g_inFlight{0};

int KindByExtension(const std::wstring& path)
{
    return MediaKindOfCode(MediaTypeCodeOf(path.c_str()));
}

int DefaultLanes()
{
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores / 2, 1, 4);
}

} // namespace

std::wstring JudgedProblem(const std::wstring& path, EImportTarget target)
{
    const int kind = KindByExtension(path);
    // A file the target does not take is said so without reading it.
    const std::wstring wrongKind = KindProblem(kind, target);
    if (!wrongKind.empty())
        return wrongKind;
    return CachedProblem(path, kind, target);
}

std::wstring JudgeStoryboardInput(const std::wstring& path, int slideType, bool music)
{
    const int kind = music ? 2 : slideType == SlideTypePicture ? 0 : 1;
    return CachedProblem(path, kind, EImportTarget::Media);
}

CMediaJudge::CMediaJudge(Problem problem, int lanes)
    : m_problem(problem ? std::move(problem) : Problem(JudgedProblem)), m_lanes(lanes > 0 ? lanes : DefaultLanes())
{
}

CMediaJudge::~CMediaJudge()
{
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_stopping = true;
        m_batches.clear();
    }
    m_wake.notify_all();
    if (m_worker.joinable())
        m_worker.join();
    m_ui.Stop();
    g_inFlight -= m_total.load(); // their verdicts will not land
}

void CMediaJudge::SetProgress(std::function<void()> progress)
{
    m_progress = std::move(progress);
}

bool CMediaJudge::IsBusy() const
{
    return m_total.load() > 0;
}

size_t CMediaJudge::Judged() const
{
    return m_judged.load();
}

size_t CMediaJudge::Total() const
{
    return m_total.load();
}

size_t CMediaJudge::FilesInFlight()
{
    return g_inFlight.load();
}

void CMediaJudge::Judge(std::vector<std::wstring> paths, EImportTarget target, Done done)
{
    if (!m_ui.IsRunning())
        m_ui.Start();
    m_total += paths.size();
    g_inFlight += paths.size();
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_batches.push_back({std::move(paths), target, std::move(done)});
        if (!m_worker.joinable())
            m_worker = std::thread([this] { Work(); });
    }
    m_wake.notify_all();
    if (m_progress)
        m_progress();
}

void CMediaJudge::ReportProgress()
{
    // One report waiting is enough: it reads the counts when it runs.
    if (m_progressPosted.exchange(true))
        return;
    m_ui.Post([this] {
        m_progressPosted = false;
        if (m_progress)
            m_progress();
    });
}

void CMediaJudge::JudgeBatch(SBatch& batch, std::vector<std::wstring>& problems)
{
    problems.assign(batch.paths.size(), std::wstring());
    std::atomic<size_t> next{0};
    auto lane = [&] {
        for (size_t i = next++; i < batch.paths.size(); i = next++) {
            {
                std::lock_guard<std::mutex> guard(m_lock);
                if (m_stopping)
                    return;
            }
            problems[i] = m_problem(batch.paths[i], batch.target);
            ++m_judged;
            ReportProgress();
        }
    };
    const size_t helpers = std::min<size_t>(static_cast<size_t>(m_lanes), batch.paths.size());
    std::vector<std::thread> lanes;
    for (size_t i = 1; i < helpers; ++i)
        lanes.emplace_back(lane);
    lane();
    for (std::thread& running : lanes)
        running.join();
}

void CMediaJudge::Work()
{
    for (;;) {
        SBatch batch;
        {
            std::unique_lock<std::mutex> guard(m_lock);
            m_wake.wait(guard, [this] { return m_stopping || !m_batches.empty(); });
            if (m_stopping)
                return;
            batch = std::move(m_batches.front());
            m_batches.pop_front();
        }
        std::vector<std::wstring> problems;
        JudgeBatch(batch, problems);
        SVerdict verdict;
        for (size_t i = 0; i < batch.paths.size(); ++i) {
            if (problems[i].empty())
                verdict.usable.push_back(batch.paths[i]);
            else
                verdict.refused.push_back({batch.paths[i], problems[i]});
        }
        const size_t count = batch.paths.size();
        m_ui.Post([this, count, verdict = std::move(verdict), done = std::move(batch.done)]() mutable {
            m_judged -= count;
            m_total -= count;
            g_inFlight -= count;
            if (m_progress)
                m_progress();
            if (done)
                done(std::move(verdict));
        });
    }
}

std::wstring CheckingText(const CMediaJudge& judge, ILanguageManager* language)
{
    if (!judge.IsBusy())
        return std::wstring();
    std::wstring text = Translate(language, L"Checking %d of %d", nullptr);
    if (text.find(L"%d") == std::wstring::npos)
        text = L"Checking %d of %d";
    // Put in by place, never used as a format: a translation's other signs stay as they are.
    const size_t first = text.find(L"%d");
    const std::wstring current = std::to_wstring(std::min(judge.Judged() + 1, judge.Total()));
    text.replace(first, 2, current);
    const size_t second = text.find(L"%d", first + current.size());
    if (second != std::wstring::npos)
        text.replace(second, 2, std::to_wstring(judge.Total()));
    return text;
}

} // namespace nsStoryboard
