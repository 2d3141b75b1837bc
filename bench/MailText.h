// Mail-like benchmark inputs, the same on every run.
#pragma once

#include <cstdint>
#include <string>

namespace tes::bench {

enum class MailKind {
    Plain,            // French prose in Windows-1252, lines of about 70 columns
    Quoted,           // the same with one to three levels of "> "
    QuotedPrintable,  // the same encoded as quoted-printable with soft breaks
    Paragraphs,       // one line per paragraph (what the filling stage receives)
    NoAccents,        // 7-bit text
    Html,             // the accents as HTML references, named and numeric
};

inline std::string MailText(MailKind kind, std::size_t size) {
    static const char* const kWords[] = {
        "le",   "caf\xE9", "\xE9t\xE9",  "r\xE9union", "donc",   "pr\xE9vu", "nous", "avons", "parl\xE9",
        "du",   "budget",  "ann\xE9" "e", "prochaine", "f\xEAte", "tr\xE8s",  "\xE0",  "la",    "fin",
        "mais", "reste",   "raisonnable", "Fran\xE7ois", "amiti\xE9s", "et", "des", "travaux", "salle",
        "qui",  "commenceront", "en", "janvier", "si", "tout", "va", "bien", "devis", "l'entreprise",
    };
    constexpr std::size_t kWordCount = sizeof(kWords) / sizeof(kWords[0]);
    std::uint32_t seed = 12345;
    auto next = [&seed] { return seed = seed * 1103515245u + 12345u, (seed >> 16) & 0x7FFF; };
    std::string out;
    out.reserve(size + 256);
    std::size_t lineLength = 0, linesInParagraph = 0;
    auto startLine = [&] {
        lineLength = 0;
        if (kind == MailKind::Quoted)
            for (std::uint32_t level = 1 + next() % 3; level > 0; --level) out += "> ";
    };
    startLine();
    while (out.size() < size) {
        std::string word = kWords[next() % kWordCount];
        if (kind == MailKind::NoAccents)
            for (char& c : word)
                if (static_cast<unsigned char>(c) >= 128) c = 'e';
        if (kind == MailKind::QuotedPrintable) {
            std::string encoded;
            for (char c : word) {
                const auto b = static_cast<unsigned char>(c);
                if (b >= 128 || c == '=') {
                    static const char kHex[] = "0123456789ABCDEF";
                    encoded += '=';
                    encoded += kHex[b >> 4];
                    encoded += kHex[b & 15];
                } else {
                    encoded += c;
                }
            }
            word = encoded;
        }
        if (kind == MailKind::Html) {
            static const char* const kNames[] = {"eacute", "egrave", "agrave", "ecirc", "ccedil"};
            std::string encoded;
            for (char c : word) {
                const auto b = static_cast<unsigned char>(c);
                if (b < 128) {
                    encoded += c;
                } else if (next() % 2) {
                    encoded += "&#" + std::to_string(b) + ";";
                } else {
                    encoded += std::string("&") + kNames[next() % 5] + ";";
                }
            }
            word = encoded;
        }
        out += word;
        lineLength += word.size();
        if (kind != MailKind::Paragraphs && lineLength > 64) {
            out += kind == MailKind::QuotedPrintable ? " =\r\n" : "\r\n";
            if (++linesInParagraph > 5 + next() % 6) {
                out += "\r\n";
                linesInParagraph = 0;
            }
            startLine();
        } else if (kind == MailKind::Paragraphs && lineLength > 300 + next() % 400) {
            out += "\r\n\r\n";
            lineLength = 0;
        } else {
            out += next() % 12 == 0 ? ", " : " ";
            ++lineLength;
        }
    }
    out.resize(size);
    return out;
}

}  // namespace tes::bench
