// What the test module libraries and the tests share: the class identifiers the libraries list,
// the probe interface their objects answer, and the event log that the test program exports.
#pragma once

#include <windows.h>

inline constexpr GUID ID_TestClassA = {0x7E1A0001, 0x1111, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x0A}};
inline constexpr GUID ID_TestClassB = {0x7E1A0002, 0x1111, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x0B}};
inline constexpr GUID ID_TestClassC = {0x7E1A0003, 0x1111, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x0C}};
inline constexpr GUID ID_TestClassD = {0x7E1A0004, 0x1111, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x0D}};
inline constexpr GUID ID_TestClassE = {0x7E1A0005, 0x1111, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x0E}};
inline constexpr GUID ID_TestClassF = {0x7E1A0006, 0x1111, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x0F}};
inline constexpr GUID ID_TestClassG = {0x7E1A0007, 0x1111, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0x10}};

inline constexpr GUID IID_ITestModuleProbe = {0x7E1AFFFF, 0x1111, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, 0xFF}};

struct ITestModuleProbe {
    // "<library>:<object>", such as "Filedeck:module" or "TestModuleClasses:A".
    virtual const wchar_t* Tag() = 0;
    virtual void SetInitResult(HRESULT result) = 0;

protected:
    ~ITestModuleProbe() = default;
};

// Exported by the test program; the libraries report "<tag>:<event>" through it.
extern "C" typedef void (*TestModuleEventFunction)(const wchar_t* event);
inline constexpr char kTestModuleEventExport[] = "TestModuleEvent";
