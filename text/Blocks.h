// Block-wise fast paths shared by the transformations' sources; not part of their interface.
#pragma once

#include <array>
#include <cstddef>

#include "CpuLevel.h"
#include "Transforms.h"

namespace tes {

// Runs the quoted-printable rules (with codes when decode is set, or soft breaks alone) over
// whole blocks of in from i on, writing to out, which may be in; run is the quote run of the
// line that i stands in. Stops where the blocks end, short of the text's end, or at the "=" of a
// soft break whose next line starts with a quote mark, and returns where the rest is to be read
// from; o is where it is to be written, and run becomes the run of the line that it stands in.
// Does nothing (returns i) below Level::Ssse3Popcnt.
std::size_t QuotedPrintableBlocks(const char* in, std::size_t n, std::size_t i, char* out, std::size_t& o,
                                  bool decode, LineRun& run, Level level);

// The Windows-1252 bytes of the signs U+2000 to U+213F, by the second and third bytes of their
// UTF-8 forms E2 80 80 to E2 84 BF (less 0x80); 0 where Windows-1252 has none.
using SignBytes = std::array<std::array<unsigned char, 64>, 5>;

// The UTF-8 form of each Windows-1252 byte: its length, then its one to three bytes.
using Utf8Forms = std::array<std::array<char, 4>, 256>;

// Turns UTF-8 into Windows-1252 bytes over blocks of in from i on, a character boundary, up to
// the first character that is neither ASCII, nor U+00A0 to U+00FF in two bytes, nor a sign of
// signs in three; writes to out, which may be in. Returns where the rest is to be read from, a
// character boundary; o is where it is to be written. Does nothing (returns i) below
// Level::Ssse3Popcnt.
std::size_t Utf8Blocks(const char* in, std::size_t n, std::size_t i, char* out, std::size_t& o, const SignBytes& signs,
                       Level level);

// Checks UTF-8 over blocks of in from i on, a character boundary, up to the first character
// that is neither ASCII nor in two or three well-formed bytes. Returns where the rest is to be
// checked from, a character boundary. Does nothing (returns i) below Level::Ssse3Popcnt.
std::size_t Utf8ValidBlocks(const char* in, std::size_t n, std::size_t i, Level level);

// Writes the UTF-8 form of Windows-1252 bytes, as forms gives them, eight bytes a step from i
// on, to out, which has room for three bytes for each byte read and eight more. Returns where
// the rest, less than eight bytes, is to be read from; o is where it is to be written. Does
// nothing (returns i) below Level::Ssse3Popcnt.
std::size_t Utf8FromBytes(const char* in, std::size_t n, std::size_t i, char* out, std::size_t& o,
                          const Utf8Forms& forms, Level level);

}  // namespace tes
