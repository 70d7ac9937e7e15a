// The bytes this test program holds through operator new, counted by its own replacement of
// the global allocation functions: the most held since the last reset, whatever code asked.
#pragma once

#include <cstddef>

namespace heapcounter {

size_t HeldNow();
// The most held at once since the last ResetPeak.
size_t Peak();
void ResetPeak();

} // namespace heapcounter
