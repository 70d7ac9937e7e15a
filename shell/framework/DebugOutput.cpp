// The product's debug output.
#include "shell/framework/DebugOutput.h"

IDebugOutput& ProductDebugOutput()
{
    static COutputDebugStringOutput output;
    return output;
}
