// Where developer lines go. The product writes them with OutputDebugStringW; tests put a recorder
// in its place.
#pragma once

#include <windows.h>

struct IDebugOutput {
    virtual void Write(const wchar_t* text) = 0;

protected:
    ~IDebugOutput() = default;
};

class COutputDebugStringOutput final : public IDebugOutput {
public:
    void Write(const wchar_t* text) override { OutputDebugStringW(text ? text : L""); }
};

// The process's OutputDebugStringW output.
IDebugOutput& ProductDebugOutput();
