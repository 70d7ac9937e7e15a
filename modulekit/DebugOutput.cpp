// The product's debug output.
#include "modulekit/DebugOutput.h"

IDebugOutput& ProductDebugOutput()
{
    static COutputDebugStringOutput output;
    return output;
}
