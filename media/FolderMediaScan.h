// Collecting the media files of a folder tree (the removable-drive import).
#pragma once

#include "media/MediaFileList.h"

#include <string>

// The media files directly in `folder` in a new list (NULL when there are none); the files of its
// sub-folders, depth first, are appended to `collecting` before that.
IMediaFileList* ScanFolderMedia(const std::wstring& folder, IMediaFileList* collecting);
// A new list with every media file under the root: each folder's files after its sub-folders',
// the root's own last. NULL for an empty root.
IMediaFileList* ImportFromFolderRoot(const std::wstring& root);
