// Writes the benchmark inputs of the whole-process timing: make_inputs KIND SIZE > file. A kind
// ending in "-lf" is the same text with LF line ends (of about the same size).
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

#include "MailText.h"

int main(int argc, char** argv) {
    using tes::bench::MailKind;
    if (argc != 3) return 2;
    std::string kind = argv[1];
    const bool lf = kind.size() > 3 && kind.compare(kind.size() - 3, 3, "-lf") == 0;
    if (lf) kind.resize(kind.size() - 3);
    const char* kinds[] = {"plain",      "quoted", "quoted-printable",      "paragraphs",
                           "no-accents", "html",   "quoted-printable-utf8", "html-utf8",
                           "quoted-quoted-printable"};
    for (int k = 0; k < static_cast<int>(std::size(kinds)); ++k) {
        if (kind == kinds[k]) {
            std::string s = tes::bench::MailText(static_cast<MailKind>(k), std::strtoull(argv[2], nullptr, 10));
            if (lf) std::erase(s, '\r');
            return std::fwrite(s.data(), 1, s.size(), stdout) == s.size() ? 0 : 1;
        }
    }
    return 2;
}
