// The entity scanner on any stream, with buffers of any size: each token's text is the
// stream's bytes at its position, positions increase and tokens never overlap; and the
// one-pass decoder gives what the reference-by-reference decoding gives, at every processor
// level.
#include <string>

#include "Check.h"
#include "Reference.h"
#include "text/CpuLevel.h"
#include "text/TesParser.h"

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
    std::string fast(stream);
    fast.resize(tes::DecodeHtmlEntities(std::string_view(stream), fast.data()).written);
    if (stream.size() < tes::ScanBufferSize) Check(fast == reference::DecodeHtmlEntities(stream));
    Check(fast.size() <= stream.size());
    for (const tes::Level level : tes::kLevels) {
        if (level >= tes::BestLevel()) continue;
        const tes::ForcedLevel forced(level);
        std::string atLevel(stream);
        atLevel.resize(tes::DecodeHtmlEntities(std::string_view(stream), atLevel.data()).written);
        Check(atLevel == fast);
    }
    return 0;
}
