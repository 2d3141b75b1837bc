// The clipboard, as another program uses it: contents put on it as a program copying puts
// them, from a window of the driver's own when the copy must stay owned for a while; what it
// holds, read back as text or as a dump of every format.
#include <windows.h>
#include <shlobj.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include "Clipboard.h"
#include "Drive.h"
#include "Handles.h"

namespace drive {

using tes::LockedGlobal;
using tes::OpenedClipboard;
using tes::Utf8;
using tes::Wide;
using tes::WindowDC;

namespace {

// Another program may hold the clipboard open for a moment, so opening is tried again for up to
// five seconds. The result is empty when that fails: callers test it before they touch the
// clipboard, and keep it until they are done.
OpenedClipboard OpenTheClipboard() {
    OpenedClipboard clipboard;
    WaitFor([&] { return static_cast<bool>(clipboard = OpenedClipboard(nullptr)); }, 5000);
    return clipboard;
}

// The bytes of one format: a memory block's, or those that describe a picture or a metafile.
std::optional<std::vector<std::uint8_t>> FormatBytes(UINT format) {
    // The clipboard goes on owning this handle, so nothing below frees it. Null means that the
    // format is listed but its data cannot be had, which Dump prints as "unavailable".
    const HANDLE data = GetClipboardData(format);
    if (!data) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    auto append = [&](const void* p, std::size_t n) {
        const auto* b = static_cast<const std::uint8_t*>(p);
        bytes.insert(bytes.end(), b, b + n);
    };
    switch (format) {
    case CF_BITMAP:
    case CF_DSPBITMAP: {
        // A bitmap handle is a GDI object, not a memory block, so its pixels are fetched as 32-bit
        // colours whatever its own depth. At four bytes a pixel the rows need no padding: 4 by 3
        // pixels make 4 * 3 * 4 = 48 bytes.
        const auto bitmap = static_cast<HBITMAP>(data);
        BITMAP info{};
        GetObjectW(bitmap, sizeof info, &info);
        BITMAPINFOHEADER header{};
        header.biSize = sizeof header;
        header.biWidth = info.bmWidth;
        header.biHeight = info.bmHeight;
        header.biPlanes = 1;
        header.biBitCount = 32;
        header.biCompression = BI_RGB;
        std::vector<std::uint8_t> pixels(static_cast<std::size_t>(info.bmWidth) * std::abs(info.bmHeight) * 4);
        GetDIBits(WindowDC(nullptr).Get(), bitmap, 0, static_cast<UINT>(std::abs(info.bmHeight)), pixels.data(),
                  reinterpret_cast<BITMAPINFO*>(&header), DIB_RGB_COLORS);
        // The size goes in front of the pixels, so that a 2 by 6 and a 3 by 4 picture with the
        // same run of pixels do not hash alike.
        append(&info.bmWidth, sizeof info.bmWidth);
        append(&info.bmHeight, sizeof info.bmHeight);
        append(pixels.data(), pixels.size());
        return bytes;
    }
    case CF_PALETTE: {
        const auto palette = static_cast<HPALETTE>(data);
        // A null buffer asks only for the number of entries; the second call fills the vector made
        // to that size.
        const UINT n = GetPaletteEntries(palette, 0, 0, nullptr);
        std::vector<PALETTEENTRY> entries(n);
        GetPaletteEntries(palette, 0, n, entries.data());
        append(entries.data(), entries.size() * sizeof(PALETTEENTRY));
        return bytes;
    }
    case CF_ENHMETAFILE:
    case CF_DSPENHMETAFILE: {
        const auto metafile = static_cast<HENHMETAFILE>(data);
        // With a size of 0 and no buffer the call only tells how many bytes are needed; the second
        // call copies them.
        bytes.resize(GetEnhMetaFileBits(metafile, 0, nullptr));
        GetEnhMetaFileBits(metafile, static_cast<UINT>(bytes.size()), bytes.data());
        return bytes;
    }
    case CF_METAFILEPICT:
    case CF_DSPMETAFILEPICT: {
        const LockedGlobal locked(data);
        const auto* picture = static_cast<const METAFILEPICT*>(locked.Data());
        if (!picture) return bytes;
        // The fields are taken one by one, since the struct also holds hMF, a handle whose value
        // says nothing of the picture; the metafile's own bits are appended instead.
        append(&picture->mm, sizeof picture->mm);
        append(&picture->xExt, sizeof picture->xExt);
        append(&picture->yExt, sizeof picture->yExt);
        std::vector<std::uint8_t> bits(GetMetaFileBitsEx(picture->hMF, 0, nullptr));
        GetMetaFileBitsEx(picture->hMF, static_cast<UINT>(bits.size()), bits.data());
        append(bits.data(), bits.size());
        return bytes;
    }
    default: {
        // Every other format is read as a global memory block. GlobalSize may give more than the
        // program asked for when it allocated the block, so bytes past the content can count too.
        const SIZE_T size = GlobalSize(data);
        const LockedGlobal locked(data);
        if (const void* p = locked.Data()) append(p, size);
        return bytes;
    }
    }
}

std::optional<std::string> Dump() {
    // Held open for the whole walk, so that no other program can replace the content between two
    // formats. An empty clipboard gives an empty string; std::nullopt means that it could not be
    // opened.
    const OpenedClipboard open = OpenTheClipboard();
    if (!open) return std::nullopt;
    std::ostringstream out;
    const UINT ownMark = RegisterClipboardFormatW(L"Tessarel.OwnContent");
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
        // Left out so that the same content gives the same dump whether or not it carries the
        // mark.
        if (format == ownMark) continue;
        out << format << '\t' << tes::ClipboardFormatName(format) << '\t';
        // The clipboard's owner draws this format itself: there are no bytes to read, so a dash
        // stands in place of size and hash.
        if (format == CF_OWNERDISPLAY) {
            out << "-\n";
            continue;
        }
        const auto bytes = FormatBytes(format);
        if (!bytes) {
            out << "unavailable\n";
            continue;
        }
        char hash[17];
        std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(Hash(*bytes)));
        out << bytes->size() << '\t' << hash << '\n';
    }
    return out.str();
}

// SetClipboardData wants a movable block. Once it succeeds the system owns the block, so callers
// must not free it afterwards.
HGLOBAL Global(const void* data, std::size_t size) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
    if (!block) return nullptr;
    std::memcpy(LockedGlobal(block).Data(), data, size);
    return block;
}

// Replaces the clipboard's content by these formats, as any program copying does.
bool Put(const std::vector<std::pair<UINT, std::string>>& formats) {
    const OpenedClipboard open = OpenTheClipboard();
    if (!open) return false;
    // With an empty list nothing follows this, which is how PutEmpty clears the clipboard.
    bool ok = EmptyClipboard() != FALSE;
    for (const auto& [format, bytes] : formats) {
        const HGLOBAL block = Global(bytes.data(), bytes.size());
        ok = ok && block && SetClipboardData(format, block);
    }
    return ok;
}

// Counts the closing NUL, which c_str() guarantees and CF_UNICODETEXT needs: "ab" gives 6 bytes.
// NULs inside the text are kept, which PutFiles relies on.
std::string Bytes(const std::wstring& text) {
    return std::string(reinterpret_cast<const char*>(text.c_str()), (text.size() + 1) * sizeof(wchar_t));
}

// The HTML clipboard format: a header of offsets, then the page.
std::string HtmlFormat(const std::string& fragment) {
    const std::string before = "<html><body>\r\n<!--StartFragment-->";
    const std::string after = "<!--EndFragment-->\r\n</body></html>";
#define TES_HTML_HEADER \
    "Version:0.9\r\nStartHTML:%010zu\r\nEndHTML:%010zu\r\nStartFragment:%010zu\r\nEndFragment:%010zu\r\n"
    char header[256];
    // The offsets depend on the length of the header that holds them. Every number is printed with
    // ten digits, so a first run with zeros already has the final length, 105 bytes.
    const int headerSize = std::snprintf(header, sizeof header, TES_HTML_HEADER, std::size_t{0}, std::size_t{0},
                                         std::size_t{0}, std::size_t{0});
    // Byte offsets from the start of the header: for a fragment of 10 bytes StartHTML is 105,
    // StartFragment 105 + 34 = 139, EndFragment 149 and EndHTML 149 + 34 = 183. The NUL added at
    // the end is not counted.
    const std::size_t startHtml = static_cast<std::size_t>(headerSize);
    const std::size_t startFragment = startHtml + before.size();
    const std::size_t endFragment = startFragment + fragment.size();
    const std::size_t endHtml = endFragment + after.size();
    std::snprintf(header, sizeof header, TES_HTML_HEADER, startHtml, endHtml, startFragment, endFragment);
#undef TES_HTML_HEADER
    return std::string(header) + before + fragment + after + std::string(1, '\0');
}

bool PutRich() {
    const std::wstring text = L"> Bonjour \u00e0 tous,\r\n> voici le texte.\r\n";
    const std::string html = HtmlFormat(
        "<blockquote>Bonjour \xc3\xa0 tous,<br>voici le <b>texte</b>.</blockquote>");
    const std::string rtf =
        "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 > Bonjour \\'e0 tous,\\par\n> voici le "
        "{\\b texte}.\\par\n}";
    return Put({{CF_UNICODETEXT, Bytes(text)},
                {RegisterClipboardFormatW(L"HTML Format"), html},
                {RegisterClipboardFormatW(L"Rich Text Format"), rtf + std::string(1, '\0')}});
}

bool PutImage() {
    // Four by three pixels, 24 bits, each of its own colour; rows of 12 bytes, no padding.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = 4;
    header.biHeight = 3;
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    header.biSizeImage = 36;
    std::string bytes(reinterpret_cast<const char*>(&header), sizeof header);
    // Blue, green, red for each pixel, the bottom row first as biHeight is positive. The bytes run
    // 11, 48, 85 and so on, cut to eight bits: i = 7 gives 270, stored as 14. As 37 is odd, no two
    // of the 36 bytes are equal.
    for (int i = 0; i < 36; ++i) bytes += static_cast<char>((i * 37 + 11) & 0xFF);
    return Put({{CF_DIB, bytes}});
}

bool PutFiles() {
    DROPFILES files{};
    // The paths start right after the struct: pFiles is their offset from the start of the block,
    // and fWide says that they are UTF-16.
    files.pFiles = sizeof files;
    files.fWide = TRUE;
    std::string bytes(reinterpret_cast<const char*>(&files), sizeof files);
    // Each path ends in its own NUL, added as a character because one written inside a literal
    // would end the string there. The list itself ends with one NUL more.
    const std::wstring paths = std::wstring(L"C:\\windows\\win.ini") + L'\0' + L"C:\\windows\\system.ini" + L'\0';
    bytes += Bytes(paths);  // and the final NUL
    return Put({{CF_HDROP, bytes}});
}

// The file's UTF-8 text, unit for unit; nothing, and why in error, when it is not to be had.
std::optional<std::wstring> FileText(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return error = "cannot read " + path, std::nullopt;
    std::stringstream bytes;
    bytes << file.rdbuf();
    const std::string utf8 = bytes.str();
    if (utf8.find('\0') != std::string::npos) return error = path + " holds a NUL", std::nullopt;
    std::wstring text;
    // MultiByteToWideChar treats a length of 0 as an error, so an empty file is passed over here
    // and gives an empty text.
    if (!utf8.empty()) {
        const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                          nullptr, 0);
        if (n <= 0) return error = path + " is not UTF-8", std::nullopt;
        text.resize(static_cast<std::size_t>(n));
        MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), text.data(), n);
    }
    return text;
}

// The file's UTF-8 text as Unicode text, unit for unit: no line end is changed, nothing added.
// A file that is not UTF-8, or that holds a NUL (where the clipboard's text would end), is
// refused.
std::optional<std::string> PutText(const std::string& path) {
    std::string error;
    const auto text = FileText(path, error);
    if (!text) return error;
    if (!Put({{CF_UNICODETEXT, Bytes(*text)}})) return "could not put the text";
    return std::nullopt;
}

// Copies a file's text from a window of this program's own, in front, as an editor does: the
// window owns the clipboard's content while it lasts.
std::optional<std::string> CopyAs(const std::string& path, const std::string& format, DWORD ms) {
    std::string error;
    const auto text = FileText(path, error);
    if (!text) return error;
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    const HWND window = CreateWindowExW(0, L"STATIC", L"Tessarel copier", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 350, 350,
                                        300, 120, nullptr, nullptr, instance, nullptr);
    if (!window) return "cannot open a window";
    SetForegroundWindow(window);
    Pump(100);
    bool put = false;
    // Opened with this window and not through OpenTheClipboard, because EmptyClipboard then makes
    // the window the owner.
    WaitFor([&] { return put = OpenClipboard(window) != FALSE; }, 5000);
    if (!put) return DestroyWindow(window), "cannot open the clipboard";
    put = EmptyClipboard() != FALSE;
    const std::string bytes = Bytes(*text);
    const HGLOBAL block = Global(bytes.data(), bytes.size());
    put = put && block && SetClipboardData(CF_UNICODETEXT, block);
    if (!format.empty()) {
        const std::string cells = "1\t2\r\n3\t4\r\n";
        // The extra byte is the NUL that std::string keeps after its text: 10 + 1 = 11 bytes.
        const HGLOBAL extra = Global(cells.data(), cells.size() + 1);
        put = put && extra && SetClipboardData(RegisterClipboardFormatW(Wide(format).c_str()), extra);
    }
    // Closed before the result is looked at, so that both ways out leave the clipboard free for
    // other programs.
    CloseClipboard();
    if (!put) return DestroyWindow(window), "could not put the text";
    std::puts("copied");
    // Whoever waits for the word through a pipe must get it now, while the window still stands,
    // and not when the program ends.
    std::fflush(stdout);
    Pump(ms);
    // The data was given in full, not promised for later, so it stays on the clipboard after this;
    // only its owner goes.
    DestroyWindow(window);
    return std::nullopt;
}

std::optional<std::string> ClipboardText() {
    const OpenedClipboard open = OpenTheClipboard();
    if (!open) return std::nullopt;
    std::string text;
    // No Unicode text on the clipboard is not a failure: the result is then an empty text.
    if (const HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        const LockedGlobal locked(data);
        if (const auto* p = static_cast<const wchar_t*>(locked.Data())) {
            // The block may be larger than the text, or lack a closing NUL, so the search for the
            // NUL stops at the block's end.
            const std::size_t capacity = GlobalSize(data) / sizeof(wchar_t);
            text = Utf8(std::wstring_view(p, wcsnlen(p, capacity)));
        }
    }
    return text;
}

int PutRichCommand(const Call&) { return PutRich() ? 0 : Fail("could not put the rich content"); }
int PutImageCommand(const Call&) { return PutImage() ? 0 : Fail("could not put the picture"); }
int PutFilesCommand(const Call&) { return PutFiles() ? 0 : Fail("could not put the files"); }
int PutEmpty(const Call&) { return Put({}) ? 0 : Fail("could not empty the clipboard"); }

int PutTextCommand(const Call& call) {
    const auto error = PutText(call[0]);
    return error ? Fail(*error) : 0;
}

int CopyAsCommand(const Call& call) {
    const auto error = CopyAs(call[0], call.Count() >= 2 ? call[1] : std::string(), call.Ms(2, 5000));
    return error ? Fail(*error) : 0;
}

int TextCommand(const Call&) {
    const auto text = ClipboardText();
    if (!text) return Fail("the clipboard cannot be opened");
    std::fwrite(text->data(), 1, text->size(), stdout);
    return 0;
}

int DumpCommand(const Call&) {
    const auto dump = Dump();
    if (!dump) return Fail("the clipboard cannot be opened");
    std::fwrite(dump->data(), 1, dump->size(), stdout);
    return 0;
}

int SaveDump(const Call& call) {
    const auto dump = Dump();
    if (!dump) return Fail("the clipboard cannot be opened");
    // Binary, so that the dump's line feeds reach the file unchanged and SameAs, which reads it as
    // binary too, can compare byte for byte.
    std::ofstream(call[0], std::ios::binary) << *dump;
    return 0;
}

int SameAs(const Call& call) {
    std::ifstream file(call[0], std::ios::binary);
    std::stringstream wanted;
    wanted << file.rdbuf();
    std::string last;
    const bool same = WaitFor(
        [&] {
            // A clipboard that cannot be opened counts as a mismatch for this try, and this note
            // is what gets printed if the time runs out.
            last = Dump().value_or("(the clipboard cannot be opened)\n");
            return last == wanted.str();
        },
        call.Ms(1));
    if (!same) {
        std::printf("the clipboard holds:\n%sinstead of:\n%s", last.empty() ? "(nothing)\n" : last.c_str(),
                    wanted.str().empty() ? "(nothing)\n" : wanted.str().c_str());
    }
    return same ? 0 : kFailure;
}

constexpr Command kCommands[] = {
    {"put-rich", "", PutRichCommand, "puts a text with its HTML and rich-text forms"},
    {"put-image", "", PutImageCommand, "puts a small picture (CF_DIB)"},
    {"put-files", "", PutFilesCommand, "puts a list of two files (CF_HDROP)"},
    {"put-empty", "", PutEmpty, "empties the clipboard"},
    {"put-text", "<file>", PutTextCommand,
     "puts the file's UTF-8 text as Unicode text, in no other format, its line ends as they are (LF alone, CR LF, "
     "CR alone): as a program from elsewhere copies text"},
    {"copy-as", "<file> [format] [ms]", CopyAsCommand,
     "copies the file's text as put-text does, from a window of its own in front, with a format of that name beside "
     "it when given (\"XML Spreadsheet\"); prints \"copied\", then keeps the window, the clipboard's owner, for ms "
     "(5000 unless given); run from a copy of this program named as another program is named (\"keepassxc.exe\"), "
     "it is that program's copy"},
    {"text", "", TextCommand, "prints the clipboard's Unicode text in UTF-8, byte for byte"},
    {"dump", "", DumpCommand,
     "prints each format: its number, name, size and a hash of its bytes (not the mark that the program's writes "
     "carry)"},
    {"save-dump", "<file>", SaveDump, "writes the dump to a file"},
    {"same-as", "<file> [ms]", SameAs, "waits until the dump is the file's; prints both when not"},
};

}  // namespace

std::span<const Command> ClipboardCommands() { return kCommands; }

}  // namespace drive
