// Skin, pictures, stand-ins and input for the profile popup tests.
#include "tests/shell/views/profiles/PopupTestSupport.h"

#include <objidl.h>

#include <gdiplus.h>

#include <set>

#include "common/GdiplusEncoders.h"
#include "common/GdiplusSession.h"
#include "tests/support/ScreenShots.h"

namespace popuptest {

// The static local starts GDI+ at the first call and keeps it running until the process ends.
// Later calls do nothing, so any helper that needs GDI+ can call this first.
void EnsureGdiplus()
{
    static nsWin::CGdiplusSession session;
}

namespace {

// Appends the lowest size bytes of value, least significant first, whatever the machine's own
// order: 0x1234 with size 2 gives 34 12. Higher bytes are dropped.
void PutLE(std::string& bytes, uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

bool WriteSolidPng(const std::wstring& path, int width, int height, COLORREF colour)
{
    EnsureGdiplus();
    Gdiplus::Bitmap picture(width, height, PixelFormat24bppRGB);
    Gdiplus::Graphics graphics(&picture);
    // A COLORREF keeps red in its lowest byte and a GDI+ colour keeps blue there, so the channels
    // are passed one by one.
    Gdiplus::SolidBrush brush(Gdiplus::Color(255, GetRValue(colour), GetGValue(colour), GetBValue(colour)));
    graphics.FillRectangle(&brush, 0, 0, width, height);
    return SaveImageWithEncoder(picture, path, L"image/png");
}

// Builds the .ico file by hand: a 6-byte header, one 16-byte directory entry, then the image as a
// 40-byte bitmap header, the colour pixels and the mask.
bool WriteSolidIcon(const std::wstring& path, COLORREF colour)
{
    constexpr int kSide = 16;
    const uint32_t pixelBytes = kSide * kSide * 4;
    const uint32_t maskBytes = kSide * 4; // one bit a pixel, rows padded to 32 bits
    // For 16 by 16 pixels this is 40 + 1024 + 64 = 1128 bytes. A mask row needs only 2 bytes but
    // is padded to 4.
    const uint32_t imageBytes = 40 + pixelBytes + maskBytes;
    std::string bytes;
    PutLE(bytes, 0, 2);
    PutLE(bytes, 1, 2); // icon
    PutLE(bytes, 1, 2); // one image
    // The directory entry starts here, with width and height as single bytes.
    bytes.push_back(kSide);
    bytes.push_back(kSide);
    bytes.push_back(0);
    bytes.push_back(0);
    PutLE(bytes, 1, 2);  // planes
    PutLE(bytes, 32, 2); // bits
    PutLE(bytes, imageBytes, 4);
    // The image starts right after the header and the one directory entry: 6 + 16 = 22.
    PutLE(bytes, 22, 4);
    PutLE(bytes, 40, 4);
    PutLE(bytes, kSide, 4);
    PutLE(bytes, kSide * 2, 4); // colour and mask
    PutLE(bytes, 1, 2);
    PutLE(bytes, 32, 2);
    PutLE(bytes, 0, 4);
    PutLE(bytes, pixelBytes + maskBytes, 4);
    PutLE(bytes, 0, 4);
    PutLE(bytes, 0, 4);
    PutLE(bytes, 0, 4);
    PutLE(bytes, 0, 4);
    // Written low byte first, this lands in the file as blue, green, red, alpha: RGB(10, 200, 30)
    // becomes 1E C8 0A FF. The full alpha makes the icon opaque.
    const uint32_t bgra = 0xFF000000u | (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
    for (int i = 0; i < kSide * kSide; ++i)
        PutLE(bytes, bgra, 4);
    // A zero mask bit lets the colour pixel show, so the mask hides nothing.
    bytes.append(maskBytes, '\0');
    return testsupport::WriteBytes(path, bytes);
}

// The same name gives the same colour each time, so a test can work out the expected pixel from
// the icon's name alone. Only 12 bits of the hash are used, so two names can share a colour. A
// hash ending in 0x2A1 gives RGB(44, 152, 56).
COLORREF ColourOf(const std::wstring& name)
{
    uint32_t hash = 2166136261u;
    for (wchar_t c : name)
        hash = (hash ^ static_cast<uint32_t>(c)) * 16777619u;
    // Steps of 16 on every channel keep neighbours apart and away from the popup's own colours.
    return RGB(32 + (hash & 0x0F) * 12, 32 + ((hash >> 4) & 0x0F) * 12, 32 + ((hash >> 8) & 0x0F) * 12);
}

// Returns a fresh map at each call, so a test can change or remove single entries before handing
// it to WriteSkin.
std::map<std::string, std::string> DefaultLook()
{
    return {{"TextClr", "40,40,40"},
            {"BkClr", "250,250,250"},
            {"HiTextClr", "255,255,255"},
            {"HiBkClr", "30,110,200"},
            {"BorderClr", "90,90,90"},
            {"Width", "440"},
            {"Height", "220"},
            {"SplitLine", "150"},
            {"MaxColumn", "3"},
            {"LItemLeft", "6"},
            {"LItemTop", "8"},
            {"LItemWidth", "80"},
            {"LItemHeight", "80"},
            {"SpanH", "6"},
            {"SpanV", "10"},
            {"IconHeight", "56"},
            {"GroupFont", "8,400,DejaVu Sans,0,0"},
            {"ListFont", "7,400,DejaVu Sans,0,0"}};
}

bool WriteSkin(const std::wstring& folder, const std::map<std::string, std::string>& look)
{
    std::string text = "[ProfilePopup]\r\n";
    for (const auto& [key, value] : look)
        text += key + "=" + value + "\r\n";
    // The file name is appended directly, so folder has to end with a backslash.
    return testsupport::WriteBytes(folder + L"skin.ini", text);
}

const std::wstring& IconSkinFolder()
{
    // One folder serves all tests of the process and lasts until it ends. The flag below is static
    // too, so the subfolder is created only on the first call.
    static testsupport::ScratchFolder folder(L"popupicons");
    static const bool made = CreateDirectoryW((folder.Path() + L"Icons").c_str(), nullptr) != FALSE;
    (void)made;
    return folder.Path();
}

void SharedIcons(const std::vector<std::wstring>& groupIcons, const std::vector<std::wstring>& itemIcons)
{
    // Remembers the files already asked for, so repeated calls write only new names. The extension
    // is part of the entry, which keeps an icon and a picture of the same name apart.
    static std::set<std::wstring> written;
    const std::wstring icons = IconSkinFolder() + L"Icons\\";
    for (const std::wstring& name : groupIcons)
        if (written.insert(name + L".ico").second)
            WriteSolidIcon(icons + name + L".ico", ColourOf(name));
    for (const std::wstring& name : itemIcons)
        if (written.insert(name + L".png").second)
            WriteSolidPng(icons + name + L".png", 64, 48, ColourOf(name));
}

HRESULT CFakeSettings::GetString(const wchar_t* name, wchar_t* buffer, int capacity, int)
{
    // Checked before the buffer is touched, because even the empty string needs room for its
    // terminator.
    if (capacity <= 0)
        return E_INVALIDARG;
    buffer[0] = 0;
    // Only the skin path is known, in any letter case. Other names get an empty string and
    // S_FALSE.
    if (lstrcmpiW(name, L"CurrentSkinPath") != 0)
        return S_FALSE;
    lstrcpynW(buffer, m_skinFolder.c_str(), capacity);
    return S_OK;
}

HRESULT CRecordingLanguage::TranslateText(wchar_t* text, const wchar_t* section, int capacity)
{
    // The text is input and output in one buffer, so the original is noted before a translation
    // overwrites it.
    asked.push_back(text);
    sections.push_back(section ? section : L"");
    capacities.push_back(capacity);
    const auto found = translations.find(text);
    // Without an entry the buffer stays as it came, and the caller goes on with the untranslated
    // text.
    if (found == translations.end())
        return S_FALSE;
    // Copies at most capacity - 1 characters and ends them with a null, so a long translation is
    // cut rather than written past the buffer.
    lstrcpynW(text, found->second.c_str(), capacity);
    return S_OK;
}

bool COwnerWindow::Open(int x, int y, int width, int height)
{
    if (!CreateEx(0, L"", L"owner", WS_POPUP | WS_VISIBLE | WS_BORDER, RECT{x, y, x + width, y + height}, nullptr, 0))
        return false;
    // Simulated keys go to the focused window in the foreground, so the owner is activated before
    // a test sends any.
    SetForegroundWindow(m_hWnd);
    SetActiveWindow(m_hWnd);
    ::SetFocus(m_hWnd);
    testwin::PumpPending();
    return true;
}

LRESULT COwnerWindow::WindowProc(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Notes the message's parameters for the test to look at and stops it here. Other messages
    // take the normal way.
    if (message == WM_USER + 2010) {
        picks.push_back(SPick{wParam, lParam});
        return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
}

void MoveCursorTo(POINT screen)
{
    INPUT input{};
    input.type = INPUT_MOUSE;
    // Absolute mouse positions span the primary screen in 65536 steps, and the 1 added keeps
    // rounding from landing one pixel short. At a width of 1920, x = 100 gives 3413, which maps
    // back to 99.99, while 3414 maps to 100.02.
    input.mi.dx = MulDiv(screen.x, 65536, GetSystemMetrics(SM_CXSCREEN)) + 1;
    input.mi.dy = MulDiv(screen.y, 65536, GetSystemMetrics(SM_CYSCREEN)) + 1;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof(input));
    // SendInput only queues the move, so messages are pumped until the cursor arrives, for two
    // seconds at most. A move that never arrives is not reported.
    testwin::PumpAtMost(2000, [&] {
        POINT at{};
        GetCursorPos(&at);
        return at.x == screen.x && at.y == screen.y;
    });
    testwin::PumpPending();
}

void ClickAt(POINT screen, bool right)
{
    // The button events below carry no position and act wherever the cursor is, so it has to be in
    // place first.
    MoveCursorTo(screen);
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    inputs[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    SendInput(2, inputs, sizeof(INPUT));
    // Five short rounds, each waiting up to 20 ms, let messages that follow from the click arrive
    // and be handled too.
    for (int i = 0; i < 5; ++i) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        testwin::PumpPending();
    }
}

// Sends the key down and up to whichever window has the focus, then pumps in the same five rounds
// as ClickAt.
void PressKey(WORD key)
{
    INPUT inputs[2] = {};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = key;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
    for (int i = 0; i < 5; ++i) {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
        testwin::PumpPending();
    }
}

POINT ScreenPoint(HWND window, int x, int y)
{
    POINT point{x, y};
    ClientToScreen(window, &point);
    return point;
}

// Makes one group for each count, with names and ids that tell where a profile belongs. Counts {2,
// 1} give ids 100 and 101 in group 0 and 200 in group 1. Ids stay distinct up to 100 profiles a
// group, and a count of 0 gives an empty group.
std::vector<SProfileGroup> MakeGroups(const std::vector<int>& counts)
{
    std::vector<SProfileGroup> groups;
    for (size_t g = 0; g < counts.size(); ++g) {
        SProfileGroup group;
        group.icon = L"g" + std::to_wstring(g);
        group.title = L"Group " + std::to_wstring(g);
        for (int i = 0; i < counts[g]; ++i) {
            SProfileItem item;
            item.profileId = static_cast<uint32_t>(100 * (g + 1) + i);
            item.icon = L"p" + std::to_wstring(g) + L"_" + std::to_wstring(i);
            item.name = L"Profile " + std::to_wstring(g) + L"." + std::to_wstring(i);
            item.desc = L"About " + item.name;
            group.items.push_back(item);
        }
        groups.push_back(group);
    }
    return groups;
}

bool SaveScreenPng(const RECT& rect, const std::wstring& path)
{
    // Saving as PNG needs GDI+, and a test may take a picture before anything else has started it.
    EnsureGdiplus();
    return testsupport::SaveScreenPng(rect, path);
}

} // namespace popuptest
