// Where a template page may send the download library. A link's address would otherwise be
// opened as given: a drive path, a "file:" address or a share ("\\host\share\x.vtp" makes the
// system connect to that host with the user's credentials).
#pragma once

#include <string>

namespace nsTitleNav {

// True for an "http://" or "https://" address with a host, whatever the page; and, for a page
// that is a local file (a "file:" address or a drive path), for a file directly in the page's own
// folder given the same ways. Shares, device paths, ".." and every other scheme are refused.
bool IsAllowedPackageAddress(const std::wstring& address, const std::wstring& pageAddress);

} // namespace nsTitleNav
