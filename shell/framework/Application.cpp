// The program's module host.
#include "shell/framework/Application.h"

#include <utility>

#include "common/Path.h"
#include "common/StringConv.h"
#include "common/Helpers.h"
#include "shell/framework/ModuleLoader.h"

// Starts the program's modules in order: each configured feature library is loaded onto the bus,
// then the user-interface module is built in-process and registered there. The first failure ends
// LoadModules with FALSE, and modules loaded before it are not unloaded here. The product
// constructor fills the configuration from this list, the module folder and a message box, while
// the other constructor accepts any configuration. The list is built at the first call and
// returned by reference, and each configuration keeps its own copy.
const std::vector<SModuleLibrary>& ProductModuleLibraries()
{
    static const std::vector<SModuleLibrary> libraries = {
        {L"Buildmark.dll", ID_BuildmarkModule, L"Init Buildmark Module Error.\n"},
        {L"Setkeeper.dll", ID_SetkeeperModule, L"Init Setkeeper Module Error.\n"},
        {L"Filedeck.dll", ID_FiledeckModule, L"Init Filedeck Module Error.\n"},
        {L"Clipforge.dll", ID_ClipforgeModule, L"Init Clipforge Module Error. \n"},
        {L"Mediamorph.dll", ID_MediamorphModule, L"Init Mediamorph Module Error.\n"},
        {L"Framegrab.dll", ID_FramegrabModule, L""},
    };
    return libraries;
}

CApplication::CApplication(UserInterfaceFactory makeUserInterface)
    : CApplication(SConfiguration{ProductModuleLibraries(), GetModuleFolder(), std::move(makeUserInterface),
                                  [](const std::wstring& text) {
                                      MessageBoxW(nullptr, text.c_str(), L"Vostrel", MB_OK | MB_ICONERROR);
                                  }},
                   ProductDiagnostics())
{
}

CApplication::CApplication(SConfiguration configuration, const CDiagnostics& diagnostics)
    : CMorviApplication(diagnostics), m_configuration(std::move(configuration))
{
}

BOOL CApplication::LoadModules(IMorviSoftBus* bus)
{
    for (const SModuleLibrary& library : m_configuration.libraries) {
        const std::wstring path = nsWin::JoinPath(m_configuration.folder, library.fileName);
        if (!LoadAppModule(bus, library.id, path.c_str())) {
            // An empty line only silences the diagnostics: for Framegrab.dll the user is still
            // told and loading still fails.
            if (!library.failureLine.empty())
                Diagnostics().Write(library.failureLine.c_str());
            if (m_configuration.reportProblem)
                m_configuration.reportProblem(L"The module library " + path +
                                              L" is missing or cannot be loaded. The program cannot start without it.");
            return FALSE;
        }
    }

    IMorviAppModule* userInterface = nullptr;
    try {
        // Calling an empty std::function would throw, so a missing factory yields null instead.
        userInterface = m_configuration.makeUserInterface ? m_configuration.makeUserInterface() : nullptr;
    } catch (...) {
        // std::current_exception must be taken inside the handler; outside it there is no
        // exception to pass on.
        ReportUserInterfaceFailure(std::current_exception());
        return FALSE;
    }
    if (FAILED(bus->Register(ID_UIMainModule, userInterface, nullptr))) {
        Diagnostics().Write(L"Init UIMain Module Error.\n");
        // A factory that made nothing has told the user why; a refused registration has not.
        if (userInterface) {
            userInterface->Release(); // not on the bus, so nobody else would release it
            if (m_configuration.reportProblem)
                m_configuration.reportProblem(L"The user interface could not be started.");
        }
        return FALSE;
    }
    return TRUE;
}

void CApplication::ReportUserInterfaceFailure(std::exception_ptr failure)
{
    std::wstring text = L"The user interface could not be started.";
    try {
        // Rethrowing is the way to get at the type behind an exception_ptr, and a null one must
        // not be rethrown. A std::exception adds its what() text; other types leave the general
        // sentence alone.
        if (failure)
            std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        text += L"\n\n" + nsWin::AnsiToWide(error.what());
    } catch (...) {
    }
    // A null caption makes Windows show its default error title.
    MessageBoxW(nullptr, text.c_str(), nullptr, MB_OK | MB_ICONERROR);
}
