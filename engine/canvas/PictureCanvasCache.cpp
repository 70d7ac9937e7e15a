// The production's picture canvases, decoded once.
#include "engine/canvas/PictureCanvasCache.h"

#include "engine/canvas/FrameCanvasPicture.h"

CPictureCanvasCache::CPictureCanvasCache(int width, int height, size_t kept)
    : m_width(width), m_height(height), m_kept(kept < 1 ? 1 : kept)
{
}

int CPictureCanvasCache::DecodeCount() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_decodes;
}

bool CPictureCanvasCache::Fill(const std::wstring& path, CFrameCanvas& canvas)
{
    if (!canvas.Create(m_width, m_height))
        return false;
    std::shared_ptr<SEntry> entry;
    bool decodeHere = false;
    {
        std::unique_lock<std::mutex> lock(m_lock);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if ((*it)->path == path) {
                entry = *it;
                m_entries.splice(m_entries.begin(), m_entries, it);
                break;
            }
        }
        if (!entry) {
            entry = std::make_shared<SEntry>();
            entry->path = path;
            m_entries.push_front(entry);
            if (m_entries.size() > m_kept)
                m_entries.pop_back(); // whoever still holds it keeps it alive
            decodeHere = true;
            ++m_decodes;
        } else {
            m_decoded.wait(lock, [&] { return entry->ready; });
        }
    }
    if (decodeHere) {
        // Decoded outside the lock: other pictures are decoded meanwhile.
        const bool loaded = BuildPictureCanvas(path, m_width, m_height, entry->canvas);
        std::lock_guard<std::mutex> lock(m_lock);
        entry->loaded = loaded;
        entry->ready = true;
        m_decoded.notify_all();
    }
    // Ready entries are never written again: copying from one needs no lock.
    canvas.CopyFrom(entry->canvas);
    return entry->loaded;
}
