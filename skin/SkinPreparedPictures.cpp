// The process-wide store of prepared skin pictures and regions, and the thread that fills it.
#include "skin/SkinPreparedPictures.h"

#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

#include "classlib/Image.h"
#include "common/Gdi.h"
#include "skin/SkinBitmaps.h"
#include "skin/SkinIniFile.h"
#include "skin/SkinValues.h"

namespace nsSkin {

namespace {

struct SPrepared {
    CBitmap picture;
    SIZE size{};
    nsWin::CRegionHandle region; // for masks
};

struct SStore {
    std::mutex lock;
    std::set<std::wstring> sections; // skin file + section, asked for already
    std::map<std::wstring, std::unique_ptr<SPrepared>> pictures;
    std::map<std::wstring, std::unique_ptr<SPrepared>> masks;
};

SStore& Store()
{
    static SStore store;
    return store;
}

// A pixel copy of a 32-bit DIB section, which is what the picture loader makes.
bool CopyDib(HBITMAP source, CBitmap& target)
{
    DIBSECTION dib{};
    if (!source || GetObjectW(source, sizeof(dib), &dib) != sizeof(dib) || !dib.dsBm.bmBits ||
        dib.dsBm.bmBitsPixel != 32)
        return false;
    const int width = dib.dsBm.bmWidth;
    const int height = dib.dsBm.bmHeight < 0 ? -dib.dsBm.bmHeight : dib.dsBm.bmHeight;
    void* bits = nullptr;
    if (!target.CreateDib32(width, height, &bits) || !bits)
        return false;
    GdiFlush();
    std::memcpy(bits, dib.dsBm.bmBits, static_cast<size_t>(dib.dsBm.bmWidthBytes) * height);
    return true;
}

void PrepareSection(const std::wstring& skinFile, const std::wstring& section)
{
    const CSkinIniFile file(skinFile);
    const std::wstring folder = GetSkinFolder(skinFile);
    for (const wchar_t* key : {L"Main", L"Over", L"Down", L"Disabled", L"NormalNoAdvancedPanel"}) {
        const std::wstring name = file.GetString(section, key, L"");
        if (name.empty())
            continue;
        auto prepared = std::make_unique<SPrepared>();
        if (!CImage::LoadInto(folder + name, prepared->picture, &prepared->size))
            continue;
        std::lock_guard<std::mutex> hold(Store().lock);
        Store().pictures.emplace(folder + name, std::move(prepared));
    }
    const std::wstring mask = file.GetString(section, L"MaskNoAdvancedPanel", L"");
    if (mask.empty())
        return;
    auto prepared = std::make_unique<SPrepared>();
    CBitmap picture;
    if (!CImage::LoadInto(folder + mask, picture, &prepared->size))
        return;
    prepared->region.Attach(CreateMaskRegion(picture));
    if (!prepared->region.IsValid())
        return;
    std::lock_guard<std::mutex> hold(Store().lock);
    Store().masks.emplace(folder + mask, std::move(prepared));
}

} // namespace

CSectionPreparation::~CSectionPreparation()
{
    Wait();
}

void CSectionPreparation::Prepare(const std::wstring& skinFile, const std::wstring& section)
{
    {
        std::lock_guard<std::mutex> hold(Store().lock);
        if (skinFile.empty() || !Store().sections.insert(skinFile + L"|" + section).second)
            return;
    }
    Wait();
    m_thread = std::thread([skinFile, section] { PrepareSection(skinFile, section); });
}

void CSectionPreparation::Wait()
{
    if (m_thread.joinable())
        m_thread.join();
}

bool CopyPreparedPicture(const std::wstring& path, CBitmap& bitmap, SIZE* size)
{
    std::lock_guard<std::mutex> hold(Store().lock);
    const auto found = Store().pictures.find(path);
    if (found == Store().pictures.end() || !CopyDib(found->second->picture, bitmap))
        return false;
    if (size)
        *size = found->second->size;
    return true;
}

HRGN CopyPreparedRegion(const std::wstring& path, SIZE* size)
{
    std::lock_guard<std::mutex> hold(Store().lock);
    const auto found = Store().masks.find(path);
    if (found == Store().masks.end())
        return nullptr;
    nsWin::CRegionHandle copy(CreateRectRgn(0, 0, 0, 0));
    if (!copy.IsValid() || CombineRgn(copy, found->second->region, nullptr, RGN_COPY) == ERROR)
        return nullptr;
    if (size)
        *size = found->second->size;
    return copy.Detach();
}

} // namespace nsSkin
