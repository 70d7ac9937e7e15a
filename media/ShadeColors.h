// Colour arithmetic of the thumbnail viewer's palette (each of the three low bytes alike).
#pragma once

#include <windows.h>

// out[i] moves from grey 191 towards the base colour in n steps; nothing is written for n <= 0.
void MakeShadeColors(DWORD base, int n, DWORD* out);
DWORD AverageColor3(DWORD a, DWORD b, DWORD c);
