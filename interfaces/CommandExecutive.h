// The named-command executive: every control event and every refresh travels through it by name.
#pragma once

#include <windows.h>

#include <string>

inline constexpr GUID IID_ICommandExecutive = {
    0xB8C43BEB, 0x494A, 0x4416, {0x96, 0xFF, 0xF9, 0xAB, 0x3A, 0xD4, 0x9A, 0x76}};

// Six pointer-sized words; for control events word 0 is the window of the hosting dialog.
struct SCommandParam {
    INT_PTR words[6] = {};
};

// How a command was raised (the handlers of the table ignore it).
enum ECommandKind : int {
    kCommandClick = 0,
    kCommandContextMenu = 1,
    kCommandSliderScroll = 2,
    kCommandSliderDrag = 3,
    kCommandSliderRelease = 4,
    kCommandOutsideRequest = 5,
};

struct ICommandExecutive {
    static constexpr int kTextKind = 2; // GetValue kind that gives the address of the row's text

    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // 0 for a name that is not in the table.
    virtual int IsEnabled(const wchar_t* name) = 0;
    // kTextKind: the address of the row's text; otherwise its value. -1 for an unknown name.
    virtual INT_PTR GetValue(const wchar_t* name, int kind) = 0;
    // Runs the row's handler whatever its enabled state; E_NOTIMPL without a row or a handler.
    virtual HRESULT Execute(const wchar_t* name, int kind, SCommandParam* param) = 0;
    virtual HRESULT Reserved(const wchar_t* name, int kind, void* argument) = 0; // E_NOTIMPL
    virtual ~ICommandExecutive() = default;
    // Copies the row's text into out; an unknown or null name leaves out unchanged.
    virtual std::wstring& GetText(std::wstring& out, const wchar_t* name) = 0;
    virtual void SetEnabled(const wchar_t* name, int enabled, BOOL notify) = 0;
    virtual BOOL SetValue(const wchar_t* name, int value, BOOL notify) = 0;
    virtual BOOL SetText(const wchar_t* name, const wchar_t* text, BOOL notify) = 0;
    virtual int FindIndex(const wchar_t* name) = 0;
};
