// The shipped profile collection as the program reads it: the encoded Profile.xml of the program
// folder, decoded by Filedeck.dll (found by ordinal 1 and asked for IFileReader), in the
// process's profile store.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/profiles/ConvertProfileStore.h"

namespace profile_runs {

// The process's store, loaded on the first call; null when it could not be loaded, and then
// `problem` says why.
CConvertProfileStore* ShippedProfileStore(std::string* problem = nullptr);

// Every profile id of the store, in id order; when the store cannot be read, one id 0 so that a
// test still runs and fails with the reason instead of nothing running at all.
std::vector<uint32_t> ShippedProfileIds();

} // namespace profile_runs
