// The table of the 128 bytes from 128 to 255 and their references, and the one-pass decoder of
// HTML character references, which gives the table's characters first.
#pragma once

#include <array>
#include <string_view>

#include "Transforms.h"

namespace tes {

// One row of kEntityTable: the byte 128 + row and its references.
struct EntityRow {
    unsigned char character;  // what the references stand for (32 in the row of 160)
    const char* decimalForm;  // "&#" three digits ";"
    const char* namedForm;    // the named reference, or "(null)" (139 and 155: &lsaquo; and &rsaquo;)
};
extern const std::array<EntityRow, 128> kEntityTable;

// Decodes the HTML character references of a text, in one pass; what a reference gives is
// never read again. A reference that kEntityTable holds gives the table's character. Otherwise
// "&#N;" (decimal) or "&#xH;" / "&#XH;" (hexadecimal, either case), at most eight digits, gives
// the character of the scalar value N or H (0 and the surrogates excluded), where 128 to 159
// stand for the Windows-1252 bytes of those values; and "&name;" gives the one or two
// characters of an HTML named character reference (text/HtmlNames.inc; case counts, the ";" is
// required). Anything else stays as it is. Characters are written as units (Units.h). On
// Windows-1252 bytes it stops short, right before the first reference that gives a character
// that Windows-1252 lacks, for the caller to go on with wide units; on wide units it reads
// everything; so it does on Windows-1252 bytes with foreign given, writing foreign characters
// as stand-ins (Transforms.h). Never longer than what it read; in-place. Each "&" is looked at no
// further than the longest reference, so the time is linear in the text's length.
template <class U>
Decoded DecodeHtmlEntities(std::basic_string_view<U> in, U* out, ForeignSink* foreign = nullptr);
extern template Decoded DecodeHtmlEntities<char>(std::string_view, char*, ForeignSink*);
extern template Decoded DecodeHtmlEntities<char32_t>(std::u32string_view, char32_t*, ForeignSink*);

}  // namespace tes
