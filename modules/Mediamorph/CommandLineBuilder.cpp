// The conversion module's command-line builder.
#include "modules/Mediamorph/CommandLineBuilder.h"

#include "common/StringConv.h"
#include "modules/Mediamorph/ConversionCommand.h"

HRESULT STDMETHODCALLTYPE CCommandLineBuilder::QueryInterface(REFIID iid, void** object)
{
    if (!object)
        return E_POINTER;
    if (iid == IID_ICommandLineBuilder || iid == IID_IUnknown) {
        *object = static_cast<ICommandLineBuilder*>(this);
        return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
}

HRESULT STDMETHODCALLTYPE CCommandLineBuilder::BuildCommandLine(wchar_t* result, int capacity, const wchar_t* input,
                                                                const SCodecInfo* codec, const wchar_t* output,
                                                                int mode)
{
    if (!result || capacity <= 0 || !input || !codec || !output)
        return E_POINTER;
    result[0] = L'\0';
    const std::wstring command = BuildConversionCommand(input, *codec, output);
    if (command.empty())
        return E_INVALIDARG;
    if (command.size() >= static_cast<size_t>(capacity))
        return HRESULT_FROM_WIN32(ERROR_INSUFFICIENT_BUFFER);
    nsWin::CopyBounded(result, static_cast<size_t>(capacity), command);
    return S_OK;
}
