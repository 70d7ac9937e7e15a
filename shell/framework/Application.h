// The program's module host: the feature libraries in their fixed order, then the in-process
// user-interface module. Tests give it their own list of libraries and their own folder.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "shell/framework/MorviApplication.h"

struct SModuleLibrary {
    std::wstring fileName;    // in the module folder
    GUID id;                  // the module object's identifier
    std::wstring failureLine; // written when the library cannot be loaded; empty: none
};

// The six feature libraries of the product, in load order.
const std::vector<SModuleLibrary>& ProductModuleLibraries();

class CApplication : public CMorviApplication {
public:
    // Makes the in-process user-interface module; may throw when it cannot be built.
    using UserInterfaceFactory = std::function<IMorviAppModule*()>;

    // A start-up problem the user must hear about (a library that cannot be loaded).
    using ProblemReport = std::function<void(const std::wstring& text)>;

    struct SConfiguration {
        std::vector<SModuleLibrary> libraries;
        std::wstring folder; // with or without a trailing backslash
        UserInterfaceFactory makeUserInterface;
        ProblemReport reportProblem; // empty: nobody is told beyond the debug line
    };

    // The product: its fixed list, the program folder, OutputDebugStringW, the debug file and
    // message boxes for libraries that cannot be loaded.
    explicit CApplication(UserInterfaceFactory makeUserInterface);
    CApplication(SConfiguration configuration, const CDiagnostics& diagnostics);

    BOOL LoadModules(IMorviSoftBus* bus) override;

protected:
    // The user-interface module could not be built. Loading then fails: without it there would be
    // no window and the process would end without a word.
    virtual void ReportUserInterfaceFailure(std::exception_ptr failure);

private:
    SConfiguration m_configuration;
};
