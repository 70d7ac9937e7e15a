// The export dialog's device page: the chosen profile's picture, the file name and folder edits
// and the quality combo "cbOutPutMode" with its notice.
#pragma once

#include <windows.h>

#include <memory>
#include <string>

#include "shell/views/SkinDialogChild.h"

namespace Gdiplus {
class Bitmap;
}

class CDeviceWnd : public CSkinDialogChild {
public:
    CDeviceWnd();
    ~CDeviceWnd() override;

    // The profile's picture from the skin's "Icons" folder (NAME.png); a missing or broken file
    // leaves the place empty.
    void LoadDevicePicture(const std::wstring& iconName);
    bool HasDevicePicture() const { return m_devicePicture != nullptr; }
    const RECT& GetDevicePictureRect() const { return m_devicePictureRect; }
    const std::wstring& GetIconFolder() const { return m_iconFolder; }
    // The selected index of "cbOutPutMode": 0 quick, 1 standard, 2 advanced; -1 without the combo.
    int GetQuality() const;

protected:
    BOOL OnInitDialog() override;
    // The skin's background, then the device picture in the "DevImage" rectangle.
    BOOL OnEraseBkgnd(HDC dc) override;
    void OnComboSelChanged(const std::wstring& name, int selection, const std::wstring& text) override;
    void OnTextChanged(const std::wstring& name, const std::wstring& text) override;

private:
    std::wstring Notice(int index);

    std::unique_ptr<Gdiplus::Bitmap> m_devicePicture;
    std::wstring m_iconFolder;
    RECT m_devicePictureRect{};
};
