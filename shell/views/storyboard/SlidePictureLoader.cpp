/*
 * Makes pictures on worker threads and hands them back by ticket. Request queues a job, a lane
 * decodes it with the lock released and files the result as ready, and Take collects all that is
 * ready. m_lock guards the job lists, the ticket counter and the stop flag. A notice is posted
 * only when the ready list stops being empty, so the receiver has to call Take to get another. The
 * video decoder is read without the lock and must be set before the first request.
 */
#include "shell/views/storyboard/SlidePictureLoader.h"

#include <algorithm>
#include <utility>

#include "common/PictureHeader.h"
#include "media/DIB.h"
#include "media/GdiPlusFile.h"
#include "shell/views/storyboard/StoryboardViewHelpers.h"

namespace nsStoryboard {

// A side of zero or less loads the picture at its own size. Failures and refused files give null,
// which Lane still files as ready, so the ticket gets its answer.
std::unique_ptr<Gdiplus::Bitmap> DecodeSlidePicture(const std::wstring& path, int longestSide)
{
    if (longestSide <= 0)
        return LoadPicture(path);
    if (path.empty() || IsPictureRefused(path.c_str()))
        return nullptr;
    CGdiPlusFile file;
    if (!file.SetFileName(path.c_str()))
        return nullptr;
    SIZE box{longestSide, longestSide};
    SIZE stored{};
    const std::unique_ptr<nsDIBFilter::CDIB> dib(file.LoadThumbnailDIB(&box, &stored));
    return dib ? BitmapFromDIB(*dib) : nullptr;
}

CSlidePictureLoader::CSlidePictureLoader(int lanes, Decoder decoder)
    : m_laneCount(std::max(1, lanes)), m_decoder(std::move(decoder))
{
}

CSlidePictureLoader::~CSlidePictureLoader()
{
    {
        // The flag changes under the lock so that a lane cannot miss it between its check and its
        // wait. The joins come before any member the lanes use is destroyed.
        std::lock_guard<std::mutex> hold(m_lock);
        m_stopping = true;
        m_queue.clear();
    }
    m_wake.notify_all();
    for (std::thread& lane : m_lanes)
        lane.join();
}

void CSlidePictureLoader::SetReadyNotice(std::function<void()> notice)
{
    if (!m_ui.IsRunning())
        m_ui.Start();
    std::lock_guard<std::mutex> hold(m_lock);
    m_readyNotice = std::move(notice);
}

unsigned CSlidePictureLoader::Request(const std::wstring& path, int longestSide, bool video)
{
    std::lock_guard<std::mutex> hold(m_lock);
    // Skips 0 when the counter wraps, because Cancel takes 0 to mean no ticket.
    if (++m_lastTicket == 0)
        ++m_lastTicket;
    m_queue.push_back({m_lastTicket, path, longestSide, video});
    // A lane is added only when jobs outnumber lanes: with one lane busy, a second request starts
    // another, while an idle lane is used again.
    if (m_lanes.size() < static_cast<size_t>(m_laneCount) && m_lanes.size() < m_queue.size() + m_running.size())
        m_lanes.emplace_back([this] { Lane(); });
    m_wake.notify_one();
    return m_lastTicket;
}

void CSlidePictureLoader::Cancel(unsigned ticket)
{
    if (ticket == 0)
        return;
    std::lock_guard<std::mutex> hold(m_lock);
    const auto queued =
        std::find_if(m_queue.begin(), m_queue.end(), [&](const SJob& job) { return job.ticket == ticket; });
    if (queued != m_queue.end()) {
        m_queue.erase(queued);
        return;
    }
    // A running decode cannot be stopped, so its ticket is noted and Lane throws the picture away
    // when it is done.
    if (std::find(m_running.begin(), m_running.end(), ticket) != m_running.end())
        m_cancelled.push_back(ticket);
    m_ready.erase(
        std::remove_if(m_ready.begin(), m_ready.end(), [&](const SReady& ready) { return ready.ticket == ticket; }),
        m_ready.end());
}

std::vector<CSlidePictureLoader::SReady> CSlidePictureLoader::Take()
{
    std::lock_guard<std::mutex> hold(m_lock);
    return std::exchange(m_ready, {});
}

size_t CSlidePictureLoader::Pending() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_queue.size() + m_running.size() + m_ready.size();
}

void CSlidePictureLoader::Lane()
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_stopping || !m_queue.empty(); });
        if (m_stopping)
            return;
        SJob job = std::move(m_queue.front());
        m_queue.pop_front();
        m_running.push_back(job.ticket);
        hold.unlock();
        std::unique_ptr<Gdiplus::Bitmap> picture =
            job.video ? (m_videoDecoder ? m_videoDecoder(job.path, job.longestSide) : nullptr)
                      : m_decoder(job.path, job.longestSide);
        hold.lock();
        m_running.erase(std::find(m_running.begin(), m_running.end(), job.ticket));
        const auto cancelled = std::find(m_cancelled.begin(), m_cancelled.end(), job.ticket);
        if (cancelled != m_cancelled.end()) {
            m_cancelled.erase(cancelled);
            continue;
        }
        if (m_stopping)
            return;
        // Read before the push, which would make the list non-empty.
        const bool first = m_ready.empty();
        m_ready.push_back({job.ticket, std::move(picture)});
        // One notice for as many pictures as are ready before the window takes them.
        if (first && m_readyNotice)
            m_ui.Post(m_readyNotice);
    }
}

} // namespace nsStoryboard
