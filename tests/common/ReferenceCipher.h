// The reference cipher: the key expansion and one block each way, exactly as
// the tables and steps of AesSteps.h give them, the key word order included.
// The tests, fuzz targets and benchmarks hold every cipher path to it. It is
// no path itself, and no program runs it: its tables are looked up by bytes
// of the key and the text, so the time it takes can tell them.
#pragma once

#include "cipher/AES.h"

namespace velvarin {

// The schedule's 60 words, then one block at a time in place.
void ExpandKey(TRoundKeys& w, const TKey256& key);
void EncryptBlock(TBlock128& block, const TRoundKeys& w);
void DecryptBlock(TBlock128& block, const TRoundKeys& w);

}  // namespace velvarin
