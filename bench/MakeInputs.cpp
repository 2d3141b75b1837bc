// Writes the benchmark inputs of the whole-process timing: make_inputs KIND SIZE > file
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "MailText.h"

int main(int argc, char** argv) {
    using tes::bench::MailKind;
    if (argc != 3) return 2;
    const char* kinds[] = {"plain",      "quoted", "quoted-printable",      "paragraphs",
                           "no-accents", "html",   "quoted-printable-utf8", "html-utf8"};
    for (int k = 0; k < 8; ++k) {
        if (std::strcmp(argv[1], kinds[k]) == 0) {
            const std::string s = tes::bench::MailText(static_cast<MailKind>(k), std::strtoull(argv[2], nullptr, 10));
            return std::fwrite(s.data(), 1, s.size(), stdout) == s.size() ? 0 : 1;
        }
    }
    return 2;
}
