#pragma once
// The C run time's number readers as the program's data files expect them, independent of the C
// locale: atoi and strtoul with 32-bit results, and strtod as the "C" locale reads it.
#include "platform/base/Types.h"

// atoi: leading white space, an optional sign, decimal digits; the value wraps at 32 bits, so
// "4294967295" reads -1. No digits read 0.
int AtoiWin32(const char* text);
// strtoul in base 10 with a 32-bit unsigned long: a value beyond 32 bits reads 0xFFFFFFFF, and a
// minus sign negates the value modulo 2^32.
DWORD StrToUL32(const char* text);
// strtod in the "C" locale: leading white space skipped, then the longest decimal or exponent
// number; 0 when there is none.
double AtofC(const char* text);
