// The icons of the default transitions, rendered by the transition renderer itself.
#pragma once

#include <string>

namespace templategen {

// Draws two sample pictures, renders every transition of the template folder's Template.xml
// (its id is its kind) from the one to the other, and saves the middle frame, shrunk, as the icon
// the transition names. The template folder has its trailing backslash; returns the number of
// icons that could not be made.
int RenderTransitionIcons(const std::wstring& templateFolder);

} // namespace templategen
