#pragma once
// The telnet filter's common case taken 64 bytes at a time: data whose IACs come doubled.
// The blocks stop before one holding an IAC that starts a command, which the byte-wise filter then
// takes; what they leave is exactly what the byte-wise undoubling leaves.
#include "platform/base/Types.h"

// Undoubles whole blocks of in[0..n) into out + *produced while they hold data and doubled IACs
// only; iacSeen carries an IAC whose partner is still to come, in and out. Returns the bytes
// taken (a multiple of 64, 0 where the processor lacks the instructions). out has room for
// *produced + n bytes: a block's output is written eight bytes at a time.
int UndoubleIacBlocks(const BYTE* in, int n, BYTE* out, int* produced, bool* iacSeen);
