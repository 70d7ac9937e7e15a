// What the help and update actions do on the desktop: open a document or an address, or tell the
// user something. Tests record the requests instead.
#pragma once

#include <string>

struct IUserActions {
    // False when nothing could open the target.
    virtual bool Open(const std::wstring& target) = 0;
    virtual void Tell(const std::wstring& caption, const std::wstring& text) = 0;

protected:
    ~IUserActions() = default;
};

// ShellExecuteW (Notepad for a text file no program is set up for) and a message box.
class CDesktopUserActions final : public IUserActions {
public:
    bool Open(const std::wstring& target) override;
    void Tell(const std::wstring& caption, const std::wstring& text) override;
};
