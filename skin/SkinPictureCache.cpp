// Skin pictures kept for the whole run.
#include "skin/SkinPictureCache.h"

#include "classlib/Image.h"

#include <memory>
#include <unordered_map>

namespace nsSkin {

namespace {

std::unordered_map<std::wstring, std::unique_ptr<CBitmap>>& Cache()
{
    static std::unordered_map<std::wstring, std::unique_ptr<CBitmap>> cache;
    return cache;
}

} // namespace

CBitmap* LoadCachedBitmap(const std::wstring& path)
{
    auto& cache = Cache();
    const auto found = cache.find(path);
    if (found != cache.end())
        return found->second.get();
    auto bitmap = std::make_unique<CBitmap>();
    if (!CImage::LoadInto(path, *bitmap))
        return nullptr;
    CBitmap* kept = bitmap.get();
    cache.emplace(path, std::move(bitmap));
    return kept;
}

size_t GetCachedBitmapCount()
{
    return Cache().size();
}

} // namespace nsSkin
