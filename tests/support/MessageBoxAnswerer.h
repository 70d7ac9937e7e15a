// Message boxes of the test's own process answered as a user answers them, from a thread of its
// own, so that code which shows a box can be driven on the test's thread.
#pragma once

#include <windows.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testsupport {

// Answers the message boxes of this process from a thread of its own: each box's text is kept,
// then the box is answered with the next answer (IDOK when none is left).
class CMessageBoxAnswerer {
public:
    explicit CMessageBoxAnswerer(std::vector<int> answers = {});
    ~CMessageBoxAnswerer();
    std::vector<std::wstring> Texts() const;
    // For each box answered, whether it showed an icon (information, warning, ...).
    std::vector<bool> Icons() const;
    // The boxes are saved as pictures (name-1.png, name-2.png, ...) before they are answered, when
    // VOSTREL_SHOTS names a folder.
    void SaveShotsAs(const std::wstring& name);

private:
    void Run();
    std::vector<int> m_answers;
    mutable std::mutex m_lock;
    std::wstring m_shotName;
    std::vector<std::wstring> m_texts;
    std::vector<bool> m_icons;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

} // namespace testsupport
