// The conversion module's command-line builder.
#pragma once

#include "interfaces/CommandLineBuilder.h"

class CCommandLineBuilder : public ICommandLineBuilder {
public:
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override;
    ULONG STDMETHODCALLTYPE AddRef() override { return 0; }
    // The module object owns the builder: releasing an interface pointer does not destroy it.
    ULONG STDMETHODCALLTYPE Release() override { return 0; }

    HRESULT STDMETHODCALLTYPE BuildCommandLine(wchar_t* result, int capacity, const wchar_t* input,
                                               const SCodecInfo* codec, const wchar_t* output, int mode) override;
};
