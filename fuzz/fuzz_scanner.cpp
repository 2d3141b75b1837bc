// The chunked entity scanner on any stream, with buffers of any size: each token's text is the
// stream's bytes at its position, positions increase and tokens never overlap. And the one-pass
// decoder of HTML references against the step-by-step one, on Windows-1252 bytes (stopping
// short before the first reference that needs a foreign unit, the rest decoded on wide units)
// and on wide units holding foreign characters, in place and into a separate buffer, at every
// processor level.
#include <memory>
#include <string>
#include <string_view>

#include "Check.h"
#include "ChunkedScanner.h"
#include "HtmlReference.h"
#include "CpuLevel.h"
#include "HtmlEntities.h"

namespace {

std::u32string Widen(std::string_view bytes) {
    std::u32string units;
    for (const char c : bytes) units += tes::Code(c);
    return units;
}

// The decoding of narrow input: its whole result as units, and where it stopped.
struct NarrowResult {
    std::u32string units;
    tes::Decoded done;
    bool operator==(const NarrowResult& other) const {
        return units == other.units && done.read == other.done.read && done.written == other.done.written;
    }
};

NarrowResult DecodeNarrow(const std::string& in, bool inPlace) {
    std::string buffer(in);
    std::unique_ptr<char[]> separate(new char[in.size()]);  // exactly as long as the input
    char* out = inPlace ? buffer.data() : separate.get();
    const tes::Decoded done = tes::DecodeHtmlEntities(std::string_view(in), out);
    Check(done.read <= in.size());
    Check(done.written <= done.read);
    std::u32string units = Widen(std::string_view(out, done.written));
    if (done.read < in.size()) {
        // Going on as the operation does: the rest widened and decoded on wide units.
        std::u32string rest = Widen(std::string_view(in).substr(done.read));
        const tes::Decoded tail = tes::DecodeHtmlEntities(std::u32string_view(rest), rest.data());
        Check(tail.read == rest.size());
        Check(tail.written <= rest.size());
        units += rest.substr(0, tail.written);
    }
    return {units, done};
}

std::u32string DecodeWide(const std::u32string& in) {
    std::u32string out(in);
    const tes::Decoded done = tes::DecodeHtmlEntities(std::u32string_view(in), out.data());
    Check(done.read == in.size());
    Check(done.written <= in.size());
    out.resize(done.written);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t bufferSize = 2 + data[0] % 64;
    const std::string stream(reinterpret_cast<const char*>(data) + 1, size - 1);

    // Tokens through a small buffer: refills at line ends, and perhaps a line too long.
    {
        reference::MemoryStream memory(stream);
        std::int64_t end = 0;
        try {
            reference::ChunkedScanner scanner(memory, bufferSize);
            while (true) {
                const std::int64_t position = scanner.TokenPosition();
                const std::string text = scanner.TokenText();
                Check(position >= end);
                Check(static_cast<std::size_t>(position) + text.size() <= stream.size());
                Check(stream.compare(static_cast<std::size_t>(position), text.size(), text) == 0);
                end = position + static_cast<std::int64_t>(text.size());
                if (scanner.TokenKind() == reference::kEndToken) break;
                Check(!text.empty());
                scanner.Advance();
            }
        } catch (const reference::ScanError&) {
        }
    }

    // Decoding Windows-1252 bytes: the result is the step-by-step one, and a stop short is right
    // before a reference that gives a foreign character, what came before decoded in full.
    const std::u32string expected = reference::DecodeHtmlReferences(Widen(stream));
    const NarrowResult narrow = DecodeNarrow(stream, true);
    Check(narrow.units == expected);
    if (narrow.done.read < stream.size()) {
        const std::size_t end = stream.find(';', narrow.done.read);
        Check(stream[narrow.done.read] == '&' && end != std::string::npos);
        const std::u32string units = reference::ReferenceUnits(stream.substr(narrow.done.read, end + 1 - narrow.done.read));
        bool foreign = false;
        for (const char32_t unit : units) foreign |= unit >= tes::kForeignBase;
        Check(foreign);
        Check(narrow.units.compare(0, narrow.done.written, reference::DecodeHtmlReferences(Widen(stream.substr(0, narrow.done.read)))) == 0);
    }
    Check(DecodeNarrow(stream, false) == narrow);

    // Wide units: every byte 0xFF stands for a foreign character.
    std::u32string wideIn = Widen(stream);
    for (char32_t& unit : wideIn)
        if (unit == 0xFF) unit = tes::kForeignBase + 0x17A;
    const std::u32string wide = DecodeWide(wideIn);
    Check(wide == reference::DecodeHtmlReferences(wideIn));

    for (const tes::Level level : tes::kLevels) {
        if (level >= tes::BestLevel()) continue;
        const tes::ForcedLevel forced(level);
        Check(DecodeNarrow(stream, true) == narrow);
        Check(DecodeNarrow(stream, false) == narrow);
        Check(DecodeWide(wideIn) == wide);
    }
    return 0;
}
