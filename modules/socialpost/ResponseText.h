// Reading the few fields of the video service's JSON answers that the upload needs.
#pragma once

#include <string>
#include <string_view>

// The value of the first member named `name`: a string (escapes undone, \u escapes of ASCII
// only) or a bare number; empty when there is none.
std::string FindJsonField(std::string_view json, std::string_view name);
