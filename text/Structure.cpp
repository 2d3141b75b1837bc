// Joining and filling paragraphs while keeping the message's structure.
#include "Structure.h"

#include <algorithm>
#include <string>

#include "Lines.h"

namespace tes {

namespace {

enum class Kind { Blank, Plain, ListItem, Indented, Signature, Separator };

// A line: its prefix [start, body), its content [body, end), its line end [end, next).
struct Line {
    std::size_t start, body, end, next;
    std::size_t depth;
    Kind kind;
};

template <class U>
bool Is(U u, std::uint32_t byte) {
    return Code(u) == byte;
}

// Whether a list item starts at k (after the prefix and any spaces) in a content ending at end.
template <class U>
bool ListItemAt(const U* p, std::size_t k, std::size_t end) {
    if (k >= end) return false;
    const std::uint32_t c = Code(p[k]);
    if (c == '-' || c == '*' || c == '+' || c == 0x95 || c == 0x96)  // 0x95 and 0x96: U+2022 and U+2013
        return k + 1 < end && Is(p[k + 1], ' ');
    std::size_t j = k;
    while (j < end && j - k < 4 && Code(p[j]) >= '0' && Code(p[j]) <= '9') ++j;
    if (j == k) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
        j = k + 1;
    } else if (j - k > 3) {
        return false;
    }
    return j + 1 < end && (Is(p[j], '.') || Is(p[j], ')')) && Is(p[j + 1], ' ');
}

// Whether the content [b, e) begins with a separator line's five dashes or underscores.
template <class U>
bool SeparatorAt(const U* p, std::size_t b, std::size_t e) {
    if (e - b < 5 || !(Is(p[b], '-') || Is(p[b], '_'))) return false;
    for (std::size_t k = b + 1; k < b + 5; ++k)
        if (!Is(p[k], Code(p[b]))) return false;
    return true;
}

template <class U>
Line ReadLine(const U* p, std::size_t n, std::size_t s) {
    Line line{};
    line.start = s;
    const std::size_t lf = FindUnit(std::basic_string_view<U>(p, n), U('\n'), s);
    line.end = lf < n && lf > s && Is(p[lf - 1], '\r') ? lf - 1 : lf;
    line.next = lf < n ? lf + 1 : n;
    const std::size_t runStart = s == 0 ? FirstRunStart(p, n) : s;
    line.body = runStart + QuoteRunLength(p, n, runStart);
    for (std::size_t k = runStart; k < line.body; ++k) line.depth += Is(p[k], '>') ? 1 : 0;
    const std::size_t b = line.body, e = line.end;
    std::size_t k = b;
    while (k < e && Is(p[k], ' ')) ++k;
    if (k == e)
        line.kind = Kind::Blank;
    else if (e - b == 3 && Is(p[b], '-') && Is(p[b + 1], '-') && Is(p[b + 2], ' '))
        line.kind = Kind::Signature;
    else if (SeparatorAt(p, b, e))
        line.kind = Kind::Separator;
    else if (ListItemAt(p, k, e))
        line.kind = Kind::ListItem;
    else if (Is(p[b], ' ') || Is(p[b], '\t'))
        line.kind = Kind::Indented;
    else
        line.kind = Kind::Plain;
    return line;
}

template <class U>
class Rewrapper {
public:
    Rewrapper(std::basic_string_view<U> in, int width, LineEnd breaks, const PieceSink<U>& sink)
        : p_(in.data()), n_(in.size()), width_(static_cast<std::size_t>(width)), breaks_(breaks), sink_(sink),
          out_(kPiece) {}

    void Run() {
        bool blankRun = false, signature = false;
        std::size_t signatureDepth = 0;
        for (std::size_t s = 0; s < n_;) {
            const Line line = ReadLine(p_, n_, s);
            s = line.next;
            if (line.kind == Kind::Blank) {
                Close();
                signature = false;
                if (!blankRun) {
                    std::size_t to = lastPrefixEnd_;
                    while (to > lastPrefixStart_ && Is(p_[to - 1], ' ')) --to;
                    Put(lastPrefixStart_, to);
                    Put(line.end, line.next);
                }
                blankRun = true;
                continue;
            }
            blankRun = false;
            if (signature && line.depth == signatureDepth) {
                Keep(line);
                continue;
            }
            signature = false;
            switch (line.kind) {
            case Kind::Signature:
            case Kind::Separator:
                Close();
                signature = true;
                signatureDepth = line.depth;
                Keep(line);
                break;
            case Kind::ListItem:
                Close();
                Open(line, true);
                break;
            case Kind::Indented:
                if (open_ && list_ && line.depth == depth_) {
                    std::size_t b = line.body;
                    while (b < line.end && (Is(p_[b], ' ') || Is(p_[b], '\t'))) ++b;
                    Join(b, line);
                } else {
                    Close();
                    Keep(line);
                }
                break;
            case Kind::Plain:
                if (open_ && line.depth == depth_) {
                    Join(line.body, line);
                } else {
                    Close();
                    Open(line, false);
                }
                break;
            case Kind::Blank: break;
            }
        }
        Close();
        Flush();
    }

private:
    // The result goes to the sink in pieces of this many units at most, except a longer paragraph
    // or line, which goes in one.
    static constexpr std::size_t kPiece = std::size_t{1} << 16;

    void Flush() {
        if (out_.empty()) return;
        sink_(out_.View());
        out_.SetSize(0);
    }
    void Put(std::size_t from, std::size_t to) { PutUnits(p_ + from, to - from); }
    void PutUnits(const U* from, std::size_t length) {
        if (out_.capacity() - out_.size() < length) {
            Flush();
            if (length > out_.capacity()) return sink_(std::basic_string_view<U>(from, length));
        }
        U* to = out_.data() + out_.size();
        for (std::size_t k = 0; k < length; ++k) to[k] = from[k];
        out_.SetSize(out_.size() + length);
    }
    void PutBreak() {
        const U crlf[2] = {U('\r'), U('\n')};
        if (breaks_ == LineEnd::CrLf)
            PutUnits(crlf, 2);
        else
            PutUnits(crlf + 1, 1);
    }
    // A line kept as it is; it is the last line written.
    void Keep(const Line& line) {
        Put(line.start, line.next);
        lastPrefixStart_ = line.start;
        lastPrefixEnd_ = line.body;
    }
    void Open(const Line& line, bool list) {
        open_ = true;
        list_ = list;
        depth_ = line.depth;
        prefixStart_ = line.start;
        prefixEnd_ = line.body;
        paragraph_.assign(p_ + line.body, line.end - line.body);
        endFrom_ = line.end;
        endTo_ = line.next;
    }
    // Adds content [from, line.end) to the open paragraph, as JoinLines joins two lines.
    void Join(std::size_t from, const Line& line) {
        if (!paragraph_.empty() && !Is(paragraph_.back(), ' ')) paragraph_ += U(' ');
        paragraph_.append(p_ + from, line.end - from);
        endFrom_ = line.end;
        endTo_ = line.next;
    }
    void Close() {
        if (!open_) return;
        open_ = false;
        lastPrefixStart_ = prefixStart_;
        lastPrefixEnd_ = prefixEnd_;
        const std::size_t prefix = prefixEnd_ - prefixStart_;
        Put(prefixStart_, prefixEnd_);
        const U* q = paragraph_.data();
        const std::size_t m = paragraph_.size();
        if (width_ == 0 || prefix >= width_) {
            PutUnits(q, m);
        } else {
            const std::size_t room = width_ - prefix;
            for (std::size_t i = 0;;) {
                std::size_t to, from;  // the line is q[i, to); the next starts at from
                if (m - i <= room) {
                    to = from = m;
                } else if (Is(q[i + room], ' ')) {
                    to = i + room;
                    from = to + 1;
                } else {
                    // The last space of columns 2 to room; without one, the word stands alone.
                    std::size_t space = i + room - 1;
                    while (space > i && !Is(q[space], ' ')) --space;
                    if (space == i) {
                        space = i + room;
                        while (space < m && !Is(q[space], ' ')) ++space;
                    }
                    to = space;
                    from = space < m ? space + 1 : m;
                }
                PutUnits(q + i, to - i);
                i = from;
                if (i >= m) break;
                PutBreak();
                Put(prefixStart_, prefixEnd_);
            }
        }
        Put(endFrom_, endTo_);
    }

    const U* p_;
    std::size_t n_;
    std::size_t width_;
    LineEnd breaks_;
    const PieceSink<U>& sink_;
    Units<U> out_;  // the piece being written
    // The open paragraph: its depth, its prefix, its joined text and the line end of its last line.
    bool open_ = false, list_ = false;
    std::size_t depth_ = 0, prefixStart_ = 0, prefixEnd_ = 0, endFrom_ = 0, endTo_ = 0;
    std::basic_string<U> paragraph_;
    // The prefix of the last line written.
    std::size_t lastPrefixStart_ = 0, lastPrefixEnd_ = 0;
};

}  // namespace

template <class U>
void RewrapKeepingStructure(std::basic_string_view<U> in, int width, LineEnd breaks, const PieceSink<U>& sink) {
    Rewrapper<U>(in, width, breaks, sink).Run();
}

template <class U>
void RewrapKeepingStructure(std::basic_string_view<U> in, int width, LineEnd breaks, Units<U>& out) {
    out.SetSize(0);
    const PieceSink<U> append = [&out](std::basic_string_view<U> piece) {
        if (out.capacity() - out.size() < piece.size())
            out.Reserve(std::max(out.size() + piece.size(), 2 * out.capacity()));
        out.Append(piece.data(), piece.size());
    };
    RewrapKeepingStructure(in, width, breaks, append);
}

template void RewrapKeepingStructure<char>(std::string_view, int, LineEnd, const PieceSink<char>&);
template void RewrapKeepingStructure<char32_t>(std::u32string_view, int, LineEnd, const PieceSink<char32_t>&);
template void RewrapKeepingStructure<char>(std::string_view, int, LineEnd, Units<char>&);
template void RewrapKeepingStructure<char32_t>(std::u32string_view, int, LineEnd, Units<char32_t>&);

}  // namespace tes
