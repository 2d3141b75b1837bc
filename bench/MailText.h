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
    QuotedPrintableUtf8,  // French prose in UTF-8 with typographic signs, as quoted-printable
                          // lines of at most 76 columns, soft breaks between the codes of a letter
    HtmlUtf8,         // UTF-8 prose with references for signs, quotes and some accents
    QuotedQuotedPrintable,  // the quoted-printable text with one to three levels of "> " before
                            // each line, as a reply quotes a message that it did not decode
};

// The UTF-8 form of Windows-1252 text (the few bytes 128 to 159 used here included).
inline std::string Utf8Of(const std::string& cp1252) {
    std::string out;
    for (char c : cp1252) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else if (b == 0x92) {
            out += "\xE2\x80\x99";  // ’
        } else if (b == 0x97) {
            out += "\xE2\x80\x94";  // —
        } else if (b == 0x80) {
            out += "\xE2\x82\xAC";  // €
        } else {
            out += static_cast<char>(0xC0 | (b >> 6));
            out += static_cast<char>(0x80 | (b & 0x3F));
        }
    }
    return out;
}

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
        if (kind == MailKind::Quoted || kind == MailKind::QuotedQuotedPrintable)
            for (std::uint32_t level = 1 + next() % 3; level > 0; --level) out += "> ";
    };
    startLine();
    while (out.size() < size) {
        std::string word = kWords[next() % kWordCount];
        if (kind == MailKind::NoAccents)
            for (char& c : word)
                if (static_cast<unsigned char>(c) >= 128) c = 'e';
        if (kind == MailKind::QuotedPrintable || kind == MailKind::QuotedQuotedPrintable) {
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
        if (kind == MailKind::QuotedPrintableUtf8 || kind == MailKind::HtmlUtf8) {
            // A few typographic signs, as today's mail has them.
            if (next() % 16 == 0) word = next() % 2 ? "l\x92" + word : word + " \x97";
            if (next() % 40 == 0) word = "12\xA0" "500\xA0\x80";
        }
        if (kind == MailKind::QuotedPrintableUtf8) {
            static const char kHex[] = "0123456789ABCDEF";
            for (char c : Utf8Of(word)) {
                const auto b = static_cast<unsigned char>(c);
                const std::string piece =
                    b >= 128 || c == '=' ? std::string{'=', kHex[b >> 4], kHex[b & 15]} : std::string(1, c);
                if (lineLength + piece.size() > 75) {  // a soft break, wherever the line is full
                    out += "=\r\n";
                    lineLength = 0;
                }
                out += piece;
                lineLength += piece.size();
            }
            word.clear();
        }
        if (kind == MailKind::HtmlUtf8) {
            std::string encoded;
            for (char c : word) {
                const auto b = static_cast<unsigned char>(c);
                const std::uint32_t pick = next() % 8;
                if (b == 0x92) {
                    encoded += pick % 2 ? "&rsquo;" : "&#8217;";
                } else if (b == 0x97) {
                    encoded += "&mdash;";
                } else if (b == 0xA0) {
                    encoded += "&nbsp;";
                } else if (b == 0x80) {
                    encoded += "&euro;";
                } else if (b >= 128 && pick == 0) {
                    encoded += "&#" + std::to_string(b) + ";";
                } else if (b >= 128 && pick == 1) {
                    static const char kHex[] = "0123456789abcdef";
                    encoded += std::string("&#x") + kHex[b >> 4] + kHex[b & 15] + ";";
                } else {
                    encoded += Utf8Of(std::string(1, c));
                }
            }
            if (next() % 30 == 0) encoded += " &amp;";
            if (next() % 50 == 0) encoded = "&lt;b&gt;" + encoded + "&lt;/b&gt;";
            word = encoded;
        }
        out += word;
        lineLength += word.size();
        if (kind == MailKind::QuotedPrintableUtf8) {
            // Lines end only where the prose ends a paragraph; the soft breaks do the rest.
            if (next() % 60 == 0) {
                out += "\r\n\r\n";
                lineLength = 0;
            } else {
                out += " ";
                ++lineLength;
            }
        } else if (kind != MailKind::Paragraphs && lineLength > 64) {
            out += kind == MailKind::QuotedPrintable || kind == MailKind::QuotedQuotedPrintable ? " =\r\n" : "\r\n";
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
