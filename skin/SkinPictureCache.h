// The process-wide cache of skin pictures by exact path text.
#pragma once

#include "classlib/GdiObjects.h"

#include <string>

namespace nsSkin {

// The cached picture of exactly this path, loaded on a miss; none when it cannot be loaded (and
// then nothing is cached, so a later call tries again). Callers never delete it.
CBitmap* LoadCachedBitmap(const std::wstring& path);
size_t GetCachedBitmapCount();

} // namespace nsSkin
