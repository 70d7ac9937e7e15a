// Whether a picture file decodes to its end. A photo cut short keeps a whole header, so only a
// decode tells it from a good one; the import judges pictures by this before it adds them.
#pragma once

// False when the file's header does not give its size plainly (or claims more than the file
// holds), or the file cannot be opened as a picture, or its rows cannot all be decoded.
bool PictureDecodesWhole(const wchar_t* path);
