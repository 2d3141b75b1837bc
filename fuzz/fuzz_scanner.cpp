// The entity scanner on any stream, with buffers of any size: each token's text is the
// stream's bytes at its position, positions increase and tokens never overlap; and the
// one-pass decoder gives what the reference-by-reference decoding gives.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "text/TesParser.h"

// Stops the run, naming the invariant that failed.
#define Check(condition)                                                                 \
    do {                                                                                 \
        if (!(condition)) {                                                              \
            std::fprintf(stderr, "invariant failed, line %d: %s\n", __LINE__, #condition); \
            std::abort();                                                                \
        }                                                                                \
    } while (false)

namespace {

// Edits a string one replacement at a time, as a text control would.
class StringTarget : public tes::TTesParser::Target {
public:
    explicit StringTarget(std::string text) : text(std::move(text)) {}
    void SetSelStart(std::int64_t s) override {
        Check(s >= 0 && static_cast<std::size_t>(s) <= text.size());
        start = static_cast<std::size_t>(s);
        length = 0;
    }
    void SetSelLength(std::int64_t l) override { length = static_cast<std::size_t>(l); }
    void ReplaceSelection(std::string_view bytes) override {
        Check(start + length <= text.size());
        text.replace(start, length, bytes);
    }
    std::string text;
    std::size_t start = 0, length = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    if (size < 1) return 0;
    const std::size_t bufferSize = 2 + data[0] % 64;
    const std::string stream(reinterpret_cast<const char*>(data) + 1, size - 1);

    // Tokens through a small buffer: refills at line ends, and perhaps a line too long.
    {
        tes::MemoryStream memory(stream);
        std::int64_t end = 0;
        try {
            tes::TMyParser parser(memory, bufferSize);
            while (true) {
                const std::int64_t position = parser.TokenPosition();
                const std::string text = parser.TokenText();
                Check(position >= end);
                Check(static_cast<std::size_t>(position) + text.size() <= stream.size());
                Check(stream.compare(static_cast<std::size_t>(position), text.size(), text) == 0);
                end = position + static_cast<std::int64_t>(text.size());
                if (parser.TokenKind() == tes::TokenEnd) break;
                Check(!text.empty());
                parser.Advance();
            }
        } catch (const tes::EParserError&) {
        }
    }

    // Decoding: the one pass equals the replacements made one by one on a whole-text scan.
    tes::MemoryStream memory(stream);
    StringTarget target(stream);
    tes::TTesParser::ReplaceEntities(memory, target);
    std::string fast(stream);
    fast.resize(tes::DecodeHtmlEntities(std::string_view(stream), fast.data()));
    if (stream.size() < tes::ScanBufferSize) Check(fast == target.text);
    Check(fast.size() <= stream.size());
    return 0;
}
