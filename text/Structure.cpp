// Joining and filling paragraphs while keeping the message's structure.
#include "Structure.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "Lines.h"

namespace tes {

namespace {

constexpr std::size_t kWidest = 253;  // the widest line that filling makes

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
    // The quote run (as QuoteRunLength reads it), counting its marks.
    std::size_t j = runStart;
    while (j < n && Is(p[j], '>')) {
        ++line.depth;
        ++j;
        if (j < n && Is(p[j], ' ')) ++j;
    }
    line.body = j;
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
        : p_(in.data()), n_(in.size()), width_(std::min(static_cast<std::size_t>(width), kWidest)), breaks_(breaks), sink_(sink),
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
        std::memcpy(to, from, length * sizeof(U));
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
    // A paragraph is written as its lines come: its prefix at once, then its text through a line
    // being filled, which holds at most one unit more than the room.
    void Open(const Line& line, bool list) {
        open_ = true;
        list_ = list;
        depth_ = line.depth;
        prefixStart_ = line.start;
        prefixEnd_ = line.body;
        const std::size_t prefix = prefixEnd_ - prefixStart_;
        room_ = width_ == 0 || prefix >= width_ ? 0 : width_ - prefix;
        empty_ = true;
        longWord_ = breakDue_ = false;
        pending_ = 0;
        Put(prefixStart_, prefixEnd_);
        Add(p_ + line.body, line.end - line.body);
        endFrom_ = line.end;
        endTo_ = line.next;
    }
    // Adds content [from, line.end) to the open paragraph, as JoinLines joins two lines.
    void Join(std::size_t from, const Line& line) {
        if (!empty_ && !Is(last_, ' ')) {
            // The joining space, straight into the line being filled when there is room.
            if (room_ != 0 && !longWord_ && pending_ < room_) {
                line_[pending_++] = U(' ');
                last_ = U(' ');
            } else {
                const U space = U(' ');
                Add(&space, 1);
            }
        }
        Add(p_ + from, line.end - from);
        endFrom_ = line.end;
        endTo_ = line.next;
    }
    void Close() {
        if (!open_) return;
        open_ = false;
        lastPrefixStart_ = prefixStart_;
        lastPrefixEnd_ = prefixEnd_;
        if (!longWord_) Emit(line_, pending_);  // it fits
        Put(endFrom_, endTo_);
    }

    // The paragraph's next units. Filling breaks a line at the last space that leaves it within
    // the room, or at the space right after it; without one, the word stands alone on its line up
    // to the next space.
    void Add(const U* q, std::size_t n) {
        if (n == 0) return;
        empty_ = false;
        last_ = q[n - 1];
        if (room_ == 0) return PutUnits(q, n);
        while (n > 0) {
            if (longWord_) {
                std::size_t k = 0;
                while (k < n && !Is(q[k], ' ')) ++k;
                Emit(q, k);
                if (k == n) return;
                longWord_ = false;
                breakDue_ = true;
                q += k + 1;
                n -= k + 1;
                continue;
            }
            if (pending_ == 0 && n > room_) {
                // A whole line's units are here: broken where they are.
                const std::size_t used = Break(q);
                q += used;
                n -= used;
                continue;
            }
            const std::size_t take = std::min(n, room_ + 1 - pending_);
            std::copy(q, q + take, line_ + pending_);
            pending_ += take;
            q += take;
            n -= take;
            if (pending_ > room_) {
                const std::size_t used = Break(line_);
                pending_ -= used;
                std::copy(line_ + used, line_ + used + pending_, line_);
            }
        }
    }
    // The units from q on, room + 1 at least, are more than a line: it ends. Returns how many
    // units it took (the line and the space after it, or the start of a long word).
    std::size_t Break(const U* q) {
        std::size_t at = room_;
        if (!Is(q[at], ' ')) {
            at = room_ - 1;
            while (at > 0 && !Is(q[at], ' ')) --at;
        }
        if (at == 0) {
            Emit(q, room_ + 1);
            longWord_ = true;
            return room_ + 1;
        }
        Emit(q, at);
        breakDue_ = true;
        return at + 1;
    }
    // Writes units of the paragraph; the break of the line before comes first, as only once more
    // text follows is it known to be one.
    void Emit(const U* q, std::size_t n) {
        if (n == 0) return;
        if (breakDue_) {
            PutBreak();
            Put(prefixStart_, prefixEnd_);
            breakDue_ = false;
        }
        PutUnits(q, n);
    }

    const U* p_;
    std::size_t n_;
    std::size_t width_;
    LineEnd breaks_;
    const PieceSink<U>& sink_;
    Units<U> out_;  // the piece being written
    // The open paragraph: its depth, its prefix, the line end of its last line, the room its
    // prefix leaves (0: joined only), whether it is still empty and its last unit.
    bool open_ = false, list_ = false;
    std::size_t depth_ = 0, prefixStart_ = 0, prefixEnd_ = 0, endFrom_ = 0, endTo_ = 0;
    std::size_t room_ = 0;
    bool empty_ = true;
    U last_{};
    // The line being filled: its units not yet written, whether it is a word longer than the room
    // (written as it comes), and whether a break is due before the next units.
    U line_[kWidest + 1];
    std::size_t pending_ = 0;
    bool longWord_ = false, breakDue_ = false;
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
