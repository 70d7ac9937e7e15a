// Pictures and mask regions of a dialog's skin section, decoded beside the user-interface thread
// before the dialog is made and kept for the process: making the dialog then copies them, which
// takes a fraction of the time decoding them takes.
#pragma once

#include <windows.h>

#include <string>
#include <thread>

#include "classlib/GdiObjects.h"

namespace nsSkin {

// Owns the thread that prepares; its end waits for the thread.
class CSectionPreparation {
public:
    CSectionPreparation() = default;
    ~CSectionPreparation();
    CSectionPreparation(const CSectionPreparation&) = delete;
    CSectionPreparation& operator=(const CSectionPreparation&) = delete;

    // Decodes the section's pictures (Main, Over, Down, Disabled, NormalNoAdvancedPanel) and
    // makes the region of its mask (MaskNoAdvancedPanel) on a thread of its own. A section of a
    // skin file is prepared once; later calls for it do nothing.
    void Prepare(const std::wstring& skinFile, const std::wstring& section);
    // Waits until the thread has done its work.
    void Wait();

private:
    std::thread m_thread;
};

// A copy of the prepared picture of exactly this path; false when it is not ready.
bool CopyPreparedPicture(const std::wstring& path, CBitmap& bitmap, SIZE* size);
// A copy of the region prepared for the mask picture of this path (the caller owns it) and the
// picture's size; null when it is not ready.
HRGN CopyPreparedRegion(const std::wstring& path, SIZE* size);

} // namespace nsSkin
