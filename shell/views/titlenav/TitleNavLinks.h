// The links of the template pages. A page offers templates with addresses of the program's own
// scheme, which are never followed but read:
//   "xtp://Template|<id>|<size in KB>|<package address>"  download and install at once
//   "xtp://titleid=<id>|<package address>"                choose; download when missing
// The numbers are decimal and the package address runs to the first white space.
#pragma once

#include <string>
#include <vector>

namespace nsTitleNav {

// The longest package address a link may carry; a longer one is refused, not cut.
inline constexpr size_t kMaxLinkAddress = 1023;

enum class ELinkKind { None, Template, Title };

struct SLink {
    ELinkKind kind = ELinkKind::None;
    int id = 0;
    int sizeKB = 0; // template links only
    std::wstring address;
};

// Which kind of link a navigation is: "xtp://Template" anywhere in it first, then
// "xtp://titleid=". Any such navigation is cancelled, whether its fields read or not.
ELinkKind ClassifyNavigation(const std::wstring& url);

// Reads the link from the start of the text with its kind's format. False unless every field
// was read: numbers that do not fit or are negative, and empty or too long addresses fail.
bool ParseTemplateLink(const std::wstring& url, SLink& link);
bool ParseTitleLink(const std::wstring& url, SLink& link);
// Either kind, as ClassifyNavigation decides.
bool ParseLink(const std::wstring& url, SLink& link);

// An anchor of a page whose address is of the program's scheme, with its text.
struct SPageAnchor {
    std::wstring text;
    std::wstring url;
};

// The "xtp://" anchors of a page's HTML text in page order (entities decoded, tags taken out of
// the texts, white space folded). Anchors whose address is no readable link are left out.
std::vector<SPageAnchor> FindPageAnchors(const std::wstring& html);

} // namespace nsTitleNav
