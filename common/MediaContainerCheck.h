// A check of a media file's own tables against the file's size, before any media library reads
// them: a library trusts a table's entry count and allocates or loops for it, so a damaged clip
// of a few kilobytes that claims four billion entries takes gigabytes and minutes.
#pragma once

#include <cstddef>

// Why the container's tables cannot be true (a box that claims more than its parent or the file
// holds, a table whose entry count claims more bytes than its box holds); null when they can, or
// when the file is not an MP4/MOV/3GP family file (nothing here to check).
const wchar_t* MediaContainerProblem(const wchar_t* path);
// The same for a file in memory.
const wchar_t* MediaContainerProblem(const void* bytes, size_t length);
