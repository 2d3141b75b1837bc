// The text transformations, as single passes over units (see Units.h).
//
// Each takes its input as a view and writes its result to out, returning the result's length.
// A line end is CR LF, or an LF that no CR precedes; a lone CR is an ordinary character. A line
// starts at the text's start and after every LF. A line's quote run starts at its first unit (at
// the text's very start, at the second when the first is a space): a ">" there is a mark, each
// mark takes the one space right after it, and a ">" right after a mark (or a mark and its
// space) is a mark too. No other ">" is a quote mark. A foreign unit is an
// ordinary character of one column. "In-place" means out may be in.data(): the transformation
// then never overwrites a unit that it has still to read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace tes {

// The two forms of a line end.
enum class LineEnd : std::uint8_t { CrLf, Lf };

// The form of the text's first line end; CR LF when it has none.
template <class U>
LineEnd FirstLineEnd(std::basic_string_view<U> in);

// Puts symbol before the first line and after every LF. out holds
// AddQuoteMarksSize(in, symbol.size()) units; not in-place.
template <class U>
std::size_t AddQuoteMarks(std::basic_string_view<U> in, std::basic_string_view<U> symbol, U* out);
template <class U>
std::size_t AddQuoteMarksSize(std::basic_string_view<U> in, std::size_t symbolLength);

// Removes every line's quote run. Never longer than in; in-place.
template <class U>
std::size_t RemoveQuoteMarks(std::basic_string_view<U> in, U* out);

// Joins the lines of each paragraph: a lone line end becomes one space unless the output already
// ends with a space (or is empty); a run of two or more becomes its first two, as they came.
// Never longer than in; in-place.
template <class U>
std::size_t JoinLines(std::basic_string_view<U> in, U* out);

// JoinLines(RemoveQuoteMarks(in)), in one pass. Never longer than in; in-place.
template <class U>
std::size_t RemoveLineBreaks(std::basic_string_view<U> in, U* out);

// The quote run of the line being read, kept as its own copy: in place, the line's start may be
// written over before the line ends. A run holds only ">" and spaces; a line without one has the
// empty run.
class LineRun {
public:
    // Takes the run of length length at p.
    template <class U>
    void Take(const U* p, std::size_t length) {
        run_.assign(length, ' ');
        for (std::size_t k = 0; k < length; ++k)
            if (p[k] == U('>')) run_[k] = '>';
    }
    void Clear() { run_.clear(); }
    template <class U>
    bool SameAs(const U* p, std::size_t length) const {
        if (length != run_.size()) return false;
        for (std::size_t k = 0; k < length; ++k)
            if (p[k] != U(run_[k])) return false;
        return true;
    }

private:
    std::string run_;
};

// A soft break is an "=" right before a line end: it goes with its line end and, when the line
// that it ends has a quote run and the next line's run is exactly the same, with that run too.

// Removes every soft break. Never longer than in; in-place.
template <class U>
std::size_t RemoveSoftBreaks(std::basic_string_view<U> in, U* out);

// The value of two units read as a hexadecimal pair (either case), or 0 when either is no
// hexadecimal digit. A pair spelling 00 also gives 0.
int HexPairValue(std::uint32_t first, std::uint32_t second);

// How far a decoding went: it read in[0, read) and wrote out[0, written). On Windows-1252
// bytes a decoding stops short, before the first character that has no byte there, for the
// caller to go on with wide units; on wide units it reads everything.
struct Decoded {
    std::size_t read;
    std::size_t written;
};

// Where a decoding of Windows-1252 bytes may put the characters that Windows-1252 lacks, rather
// than stop short before the first of them: it writes the stand-in (Units.h) in each one's place
// and gives its code point here with that place in out, in the text's order.
class ForeignSink {
public:
    virtual void Put(std::size_t at, char32_t codePoint) = 0;

protected:
    ~ForeignSink() = default;
};

// Where a decoding of quoted-printable text stands: before the text's start, or (when a call
// goes on from where an earlier one stopped) in a line whose quote run is run.
struct QuotedLine {
    bool started = false;
    LineRun run;
};

// Decodes quoted-printable text: removes the soft breaks and decodes each code "=XX" (XX a hex
// pair of non-zero value) and each encoded word "=?charset?Q?...?=" or "=?charset?B?...?=". A
// decoded unit is never decoded again; any other "=" stays.
//
// Codes that follow each other with nothing but soft breaks between them form a run. When utf8
// is set (see IsUtf8Coded) each UTF-8 sequence that a run's codes spell becomes its character;
// otherwise, and for the codes below 128, each code becomes the Windows-1252 byte of its value.
// An encoded word of a known charset (UTF-8, ISO-8859-1, ISO-8859-15, Windows-1252, US-ASCII)
// becomes its characters, "_" a space in a Q word, and the white space between two such words
// goes; any other word stays as it is, and the codes of a word never count as codes of the text.
// Never longer than in; in-place. line says where in starts, and where the decoding stopped. On
// Windows-1252 bytes with foreign given, it reads everything, foreign characters as stand-ins.
template <class U>
Decoded DecodeQuotedPrintable(std::basic_string_view<U> in, U* out, bool utf8, QuotedLine& line,
                              ForeignSink* foreign = nullptr);
template <class U>
Decoded DecodeQuotedPrintable(std::basic_string_view<U> in, U* out, bool utf8) {
    QuotedLine line;
    return DecodeQuotedPrintable(in, out, utf8, line);
}

// Whether the text's codes spell UTF-8: every byte of 128 or more that its runs give belongs,
// within its run, to a well-formed UTF-8 sequence, and there is at least one such sequence.
template <class U>
bool IsUtf8Coded(std::basic_string_view<U> in);

// The codes and soft breaks alone: every code becomes the byte of its value. Never longer than
// in; in-place.
template <class U>
std::size_t DecodeQuotedPrintableBytes(std::basic_string_view<U> in, U* out);

// Whether every byte is 7-bit and no "=?" appears: a text whose encoded bytes all come from
// codes, and that holds no encoded word.
bool IsSevenBitWithoutEncodedWords(std::string_view in);

// Replaces each byte 131 and 161 to 255 (but 173) by a 7-bit look-alike, "_" when there is
// none. Same length as in; in-place; idempotent.
template <class U>
std::size_t StripEightBit(std::basic_string_view<U> in, U* out);

// Wraps lines greedily to at most width columns, breaking at the last space in column 2 or
// later (dropping it), or after width characters when there is none; the breaks are line ends
// of the form breaks. Every line end of in stays as it came. Requires 1 <= width <= 253 and out
// holding FillLinesSize(in.size(), width) units; not in-place.
template <class U>
std::size_t FillLines(std::basic_string_view<U> in, int width, LineEnd breaks, U* out);
std::size_t FillLinesSize(std::size_t length, int width);

// FillLines a part at a time: from in[from] on, where a line of the result starts (the text's
// start, or where the call before stopped), up to the first line of the result that starts at
// stop or later, or to the end. Returns where it stopped, for the next call to go on from;
// written gets how many units it wrote. The parts, one after the other, are FillLines(in). out
// holds FillLinesSize(stop - from + width + 2, width) units.
template <class U>
std::size_t FillLinesFrom(std::basic_string_view<U> in, std::size_t from, std::size_t stop, int width, LineEnd breaks,
                          U* out, std::size_t& written);

// The transformations above are instantiated for these two unit types.
#define TES_TRANSFORMS_FOR(U)                                                                     \
    extern template std::size_t AddQuoteMarks<U>(std::basic_string_view<U>, std::basic_string_view<U>, \
                                                 U*);                                             \
    extern template std::size_t AddQuoteMarksSize<U>(std::basic_string_view<U>, std::size_t);      \
    extern template std::size_t RemoveQuoteMarks<U>(std::basic_string_view<U>, U*);               \
    extern template std::size_t JoinLines<U>(std::basic_string_view<U>, U*);                      \
    extern template std::size_t RemoveLineBreaks<U>(std::basic_string_view<U>, U*);               \
    extern template std::size_t RemoveSoftBreaks<U>(std::basic_string_view<U>, U*);               \
    extern template Decoded DecodeQuotedPrintable<U>(std::basic_string_view<U>, U*, bool, QuotedLine&, \
                                                     ForeignSink*);                               \
    extern template bool IsUtf8Coded<U>(std::basic_string_view<U>);                                \
    extern template std::size_t DecodeQuotedPrintableBytes<U>(std::basic_string_view<U>, U*);       \
    extern template std::size_t StripEightBit<U>(std::basic_string_view<U>, U*);                  \
    extern template std::size_t FillLines<U>(std::basic_string_view<U>, int, LineEnd, U*);        \
    extern template std::size_t FillLinesFrom<U>(std::basic_string_view<U>, std::size_t, std::size_t, int, LineEnd, \
                                                 U*, std::size_t&);                               \
    extern template LineEnd FirstLineEnd<U>(std::basic_string_view<U>);
TES_TRANSFORMS_FOR(char)
TES_TRANSFORMS_FOR(char32_t)
#undef TES_TRANSFORMS_FOR

}  // namespace tes
