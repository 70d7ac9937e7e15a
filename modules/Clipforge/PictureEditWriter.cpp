// Making and saving the edited picture.
#include "modules/Clipforge/PictureEditWriter.h"

#include "common/CaseFold.h"
#include "common/GdiplusEncoders.h"
#include "common/Path.h"
#include "modules/Clipforge/NewEditedFile.h"

namespace {

// Turns a picture and an edit model into finished pixels, then stores them under a name not yet in
// use. RenderEditedPicture works in two bitmaps: a turned copy of the whole picture, then the crop
// cut out of that copy. SaveEditedPicture tries the folders in order and has ReserveNewFileIn call
// NewEditedPictureName for each one. The extension chosen there decides the encoder, so name and
// content agree. Failure is reported as a null bitmap or an empty path.
bool KeepsEveryPixel(const std::wstring& extension)
{
    for (const wchar_t* lossless : {L"png", L"gif", L"bmp", L"dib", L"tif", L"tiff"})
        if (nsWin::EqualsNoCase(extension, lossless))
            return true;
    return false;
}

bool IsJpegExtension(const std::wstring& extension)
{
    for (const wchar_t* jpeg : {L"jpg", L"jpeg", L"jpe"})
        if (nsWin::EqualsNoCase(extension, jpeg))
            return true;
    return false;
}

// GDI+ constructors report failure through the status, so a bitmap that could not be made becomes
// null here and callers test one thing.
std::unique_ptr<Gdiplus::Bitmap> Blank(int width, int height)
{
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat32bppARGB);
    return bitmap->GetLastStatus() == Gdiplus::Ok ? std::move(bitmap) : nullptr;
}

} // namespace

std::unique_ptr<Gdiplus::Bitmap> RenderEditedPicture(Gdiplus::Bitmap& upright, const CPictureEditModel& model)
{
    const int width = static_cast<int>(upright.GetWidth());
    const int height = static_cast<int>(upright.GetHeight());
    if (width <= 0 || height <= 0)
        return nullptr;
    // A copy without the file's properties: the turn is in the pixels, no tag may turn it again.
    std::unique_ptr<Gdiplus::Bitmap> turned = Blank(width, height);
    if (!turned)
        return nullptr;
    {
        Gdiplus::Graphics graphics(turned.get());
        // Source copy writes alpha as it is instead of blending it with the blank bitmap.
        graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
        if (graphics.DrawImage(&upright, Gdiplus::Rect(0, 0, width, height), 0, 0, width, height, Gdiplus::UnitPixel) !=
            Gdiplus::Ok)
            return nullptr;
    }
    static constexpr Gdiplus::RotateFlipType kTurns[] = {Gdiplus::RotateNoneFlipNone, Gdiplus::Rotate90FlipNone,
                                                         Gdiplus::Rotate180FlipNone, Gdiplus::Rotate270FlipNone};
    if (model.Turns() != 0 && turned->RotateFlip(kTurns[model.Turns() % 4]) != Gdiplus::Ok)
        return nullptr;
    // The crop is in pixels of the turned picture, so the turn has to come first: 400 x 300 turned
    // once is 300 x 400, and the crop is measured in that.
    const RECT crop = model.Crop();
    const int cropWidth = crop.right - crop.left;
    const int cropHeight = crop.bottom - crop.top;
    if (cropWidth <= 0 || cropHeight <= 0)
        return nullptr;
    std::unique_ptr<Gdiplus::Bitmap> cut = Blank(cropWidth, cropHeight);
    if (!cut)
        return nullptr;
    Gdiplus::Graphics graphics(cut.get());
    graphics.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
    // Half pixel offset with nearest neighbour copies pixel for pixel; the default offset could
    // shift the samples at the edges.
    graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
    graphics.SetInterpolationMode(Gdiplus::InterpolationModeNearestNeighbor);
    if (graphics.DrawImage(turned.get(), Gdiplus::Rect(0, 0, cropWidth, cropHeight), crop.left, crop.top, cropWidth,
                           cropHeight, Gdiplus::UnitPixel) != Gdiplus::Ok)
        return nullptr;
    return cut;
}

std::wstring NewEditedPictureName(const std::wstring& folder, const std::wstring& sourcePath)
{
    std::wstring name = nsWin::FileNameOf(sourcePath);
    const std::wstring extension = nsWin::ExtensionOf(sourcePath);
    // Takes off the extension and its dot: "photo.jpg" is 9 characters, less 3 and 1 leaves
    // "photo".
    if (!extension.empty())
        name.resize(name.size() - extension.size() - 1);
    const std::wstring newExtension = KeepsEveryPixel(extension)   ? L"png"
                                      : IsJpegExtension(extension) ? extension
                                                                   : L"jpg";
    for (int number = 1; number < 10000; ++number) {
        const std::wstring suffix = number == 1 ? L"-edited" : L"-edited-" + std::to_wstring(number);
        const std::wstring path = nsWin::JoinPath(folder, name + suffix + L"." + newExtension);
        // MAX_PATH counts the closing null, so 259 characters is the longest path. Higher numbers
        // never shorten the name, so the search ends here.
        if (path.size() >= MAX_PATH)
            return {};
        // Only "file not found" means a free name. Other errors, such as a missing folder or
        // denied access, do not count as free.
        if (::GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES && ::GetLastError() == ERROR_FILE_NOT_FOUND)
            return path;
    }
    return {};
}

std::wstring SaveEditedPicture(Gdiplus::Bitmap& picture, const std::wstring& sourcePath,
                               const std::vector<std::wstring>& folders)
{
    for (const std::wstring& folder : folders) {
        const std::wstring path =
            ReserveNewFileIn(folder, [&](const std::wstring& in) { return NewEditedPictureName(in, sourcePath); });
        if (path.empty())
            continue;
        const bool png = nsWin::EqualsNoCase(nsWin::ExtensionOf(path), L"png");
        // When encoding fails, the reserved file is deleted and the next folder is tried.
        if (SaveImageWithEncoder(picture, path, png ? L"image/png" : L"image/jpeg"))
            return path;
        ::DeleteFileW(path.c_str());
    }
    return {};
}
