#include "media/ThumbItem.h"

#include <atomic>

namespace {

unsigned NextSerial()
{
    static std::atomic<unsigned> serial{0};
    return ++serial;
}

} // namespace

CThumbItem::CThumbItem(IMediaFile* file, int index) : index(index), file(file), serial(NextSerial()) {}

void CThumbItem::Reset(IMediaFile* newFile)
{
    picture.reset();
    counted = false;
    index = -1;
    made = false;
    file = newFile;
    width = height = 0;
    selected = 0;
    storedWidth = storedHeight = 0;
    sizeLow = sizeHigh = 0;
    created = FILETIME{};
    name.clear();
    serial = NextSerial();
    changed = false;
}

bool CThumbItem::FreePicture()
{
    const bool wasCounted = counted;
    picture.reset();
    counted = false;
    made = false;
    return wasCounted;
}

SIZE CThumbItem::LayoutSize() const
{
    if (width <= 0 || height <= 0)
        return SIZE{kPlaceholderWidth, kPlaceholderHeight};
    return SIZE{width, height};
}

std::wstring CThumbItem::GetPath() const
{
    if (!file || !file->GetFileName())
        return {};
    return file->GetFileName();
}

bool CThumbItem::MarkChanged()
{
    const bool wasCounted = FreePicture();
    serial = NextSerial();
    changed = true;
    return wasCounted;
}
