// The test programs' headers on top of the system ones, parsed once per build.
#pragma once

#include "cmake/pch/SystemHeaders.h"

#include <gtest/gtest.h>
