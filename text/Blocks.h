// Block-wise fast paths shared by the transformations' sources; not part of their interface.
#pragma once

#include <cstddef>

#include "CpuLevel.h"

namespace tes {

// Runs the quoted-printable rules (with codes when decode is set, or soft breaks alone) over
// whole blocks of in, from the start, writing to out, which may be in. Stops where the blocks
// end, short of the text's end, and returns where the rest is to be read from; o is where the
// rest is to be written. Does nothing (returns 0) below Level::Ssse3Popcnt.
std::size_t QuotedPrintableBlocks(const char* in, std::size_t n, char* out, std::size_t& o, bool decode, Level level);

// Removes quote marks, as RemoveQuoteMarks does, over whole blocks of in from the start; the
// same contract as above, and back2 and back1 become the two input bytes before the returned
// position.
std::size_t QuoteMarkBlocks(const char* in, std::size_t n, char* out, std::size_t& o, char& back2, char& back1,
                            Level level);

// Turns UTF-8 into Windows-1252 bytes over blocks of in from i on, a character boundary, up to
// the first byte that is neither ASCII nor part of a two-byte form of U+00A0 to U+00FF; writes
// to out, which may be in. Returns where the rest is to be read from, a character boundary; o
// is where it is to be written. Does nothing (returns i) below Level::Ssse3Popcnt.
std::size_t Utf8Blocks(const char* in, std::size_t n, std::size_t i, char* out, std::size_t& o, Level level);

// Writes the UTF-8 form of Windows-1252 bytes eight at a time from i on, up to the first eight
// that hold a byte from 0x80 to 0x9F; out has room for two bytes for each byte read and eight
// more. Returns where the rest is to be read from; o is where it is to be written. Does nothing
// (returns i) below Level::Ssse3Popcnt.
std::size_t Utf8FromBytes(const char* in, std::size_t n, std::size_t i, char* out, std::size_t& o, Level level);

}  // namespace tes
