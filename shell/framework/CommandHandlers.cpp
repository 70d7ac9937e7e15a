// Default handlers: their results until the user-interface module overrides them.
#include "shell/framework/CommandHandlers.h"

// Generates one default body for each handler in the two command lists; it ignores its arguments
// and returns the result listed beside the name, S_OK for OnProfileCombo and E_NOTIMPL for the
// rest.
#define VOSTREL_DEFAULT_HANDLER(handler, result)                                                                       \
    HRESULT CCommandHandlers::handler(const wchar_t*, int, SCommandParam*)                                             \
    {                                                                                                                  \
        return result;                                                                                                 \
    }
VOSTREL_MODULE_HANDLERS(VOSTREL_DEFAULT_HANDLER)
VOSTREL_WINDOW_HANDLERS(VOSTREL_DEFAULT_HANDLER)
#undef VOSTREL_DEFAULT_HANDLER
