#include "Clipboard.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "Handles.h"
#include "Win32Text.h"

namespace tes {

namespace {

// How many reads were given up on a program that does not answer and still wait for it,
// holding the clipboard.
std::atomic<int> readsGivenUp{0};

// The clipboard, opened for a scope by one of this program's threads at a time. The system
// does not keep two threads that open it for the same window apart: the second would take it
// over from the first, which may still be reading (a read given up on a program that does not
// answer, say). Another program, often another viewer reading the change that was just
// announced, may hold it for an instant: opening tries again for a short moment before it
// fails, as it does while another thread of this program holds it.
class ClipboardSession {
public:
    explicit ClipboardSession(HWND owner) {
        constexpr int kAttempts = 10;
        constexpr std::chrono::milliseconds kPause{10};
        if (!ours_.try_lock_for(kPause * kAttempts)) {
            // Held by a read that waits for that program: no use trying again soon.
            if (readsGivenUp > 0) throw ClipboardOwnerHungError();
            throw ClipboardError();
        }
        lock_ = std::unique_lock(ours_, std::adopt_lock);
        for (int attempt = 1;; ++attempt) {
            open_ = OpenedClipboard(owner);
            if (open_) return;
            if (attempt == kAttempts) throw ClipboardError();
            std::this_thread::sleep_for(kPause);
        }
    }

private:
    static inline std::timed_mutex ours_;
    std::unique_lock<std::timed_mutex> lock_;  // given back once the clipboard is closed
    OpenedClipboard open_;
};

// How long a read waits for the program that copied to hand over what it promised (delayed
// rendering): on the window's thread, which must keep answering, a second; on a worker, long
// enough for a slow program to make a large text.
constexpr DWORD kReadDeadlineOnWindowMs = 1000;
constexpr DWORD kReadDeadlineOnWorkerMs = 10000;

// A read handed to its thread: what it gives, or how it failed. Shared by the thread and the
// one that waits, which may give up first.
template <class Result>
struct DeadlineRead {
    std::function<Result()> read;
    std::optional<Result> result;
    std::exception_ptr failure;
    enum State { Reading, Read, GivenUp };
    std::atomic<State> state{Reading};
};

template <class Result>
DWORD WINAPI RunDeadlineRead(void* parameter) {
    const std::unique_ptr<std::shared_ptr<DeadlineRead<Result>>> mine(
        static_cast<std::shared_ptr<DeadlineRead<Result>>*>(parameter));
    DeadlineRead<Result>& r = **mine;
    try {
        r.result.emplace(r.read());
    } catch (...) {
        r.failure = std::current_exception();
    }
    auto reading = DeadlineRead<Result>::Reading;
    if (!r.state.compare_exchange_strong(reading, DeadlineRead<Result>::Read)) --readsGivenUp;  // given up meanwhile
    return 0;
}

// Runs a read of the clipboard on a thread of its own, which opens and closes the clipboard,
// and waits for it within the deadline: a program that promised a format and does not answer
// when asked for it holds up that thread alone, which is left to end once the program answers
// or goes. Messages sent to this thread's windows meanwhile are answered, as a thread waiting
// in the clipboard itself would answer them: one of them may own the clipboard.
template <class Result>
Result ReadWithinDeadline(HWND owner, std::function<Result()> read) {
    auto shared = std::make_shared<DeadlineRead<Result>>();
    shared->read = std::move(read);
    auto* forThread = new std::shared_ptr<DeadlineRead<Result>>(shared);
    const OwnedHandle thread{CreateThread(nullptr, 0, RunDeadlineRead<Result>, forThread, 0, nullptr)};
    if (!thread) {
        delete forThread;
        throw std::bad_alloc();
    }
    const bool onWindow = owner && GetWindowThreadProcessId(owner, nullptr) == GetCurrentThreadId();
    const ULONGLONG deadline = GetTickCount64() + (onWindow ? kReadDeadlineOnWindowMs : kReadDeadlineOnWorkerMs);
    HANDLE handle = thread.Get();
    for (;;) {
        const ULONGLONG now = GetTickCount64();
        if (now >= deadline) {
            ++readsGivenUp;
            auto reading = DeadlineRead<Result>::Reading;
            if (shared->state.compare_exchange_strong(reading, DeadlineRead<Result>::GivenUp)) {
                throw ClipboardOwnerHungError();
            }
            --readsGivenUp;  // read just now
            break;
        }
        const DWORD waited = MsgWaitForMultipleObjectsEx(1, &handle, static_cast<DWORD>(deadline - now), QS_SENDMESSAGE, 0);
        if (waited == WAIT_OBJECT_0) break;
        if (waited == WAIT_OBJECT_0 + 1) {
            MSG message;
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);  // answers what was sent
            continue;
        }
        if (waited != WAIT_TIMEOUT) throw ClipboardReadError();
    }
    if (shared->failure) std::rethrow_exception(shared->failure);
    return std::move(*shared->result);
}

// A global memory block, freed unless handed over to the system.
OwnedGlobal AllocateGlobal(SIZE_T bytes) {
    OwnedGlobal block(GlobalAlloc(GMEM_MOVEABLE, bytes));
    if (!block) throw std::bad_alloc();
    return block;
}

// Calls f with the clipboard's text, held open for as long: its units, up to its first NUL or
// the block's end if a careless writer left none. Nothing when there is no text.
template <class F>
auto WithText(HWND owner, F f) -> std::optional<decltype(f(std::u16string_view()))> {
    const ClipboardSession session(owner);
    if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return std::nullopt;
    // Listed but not given: its program promised it and did not render it, or the system could
    // not make it from another text format.
    const HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (!data) throw ClipboardReadError();
    const LockedGlobal view(data);
    if (!view.Data()) throw ClipboardReadError();
    const std::size_t length = wcsnlen(static_cast<const wchar_t*>(view.Data()), GlobalSize(data) / sizeof(wchar_t));
    return f(std::u16string_view(static_cast<const char16_t*>(view.Data()), length));
}

// Reads the whole text; nothing when there is none.
std::optional<Text> ReadText(HWND owner) {
    return WithText(owner, [](std::u16string_view text) { return Text::FromUtf16(text); });
}

// The start of the text, at least so many characters when it has them, and the whole text's
// size in UTF-8; nothing when there is no text.
std::optional<std::pair<Text, std::size_t>> ReadTextStart(HWND owner, std::size_t characters) {
    return WithText(owner, [characters](std::u16string_view text) {
        const std::size_t length = text.size();
        // The whole text's size in UTF-8, counted without converting it: a pair of surrogates is
        // one character of four bytes, a lone one three, as its conversion gives it.
        std::size_t utf8 = 0;
        for (std::size_t i = 0; i < length; ++i) {
            const char16_t unit = text[i];
            if (unit < 0x80) {
                utf8 += 1;
            } else if (unit < 0x800) {
                utf8 += 2;
            } else if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < length && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
                utf8 += 4;
                ++i;
            } else {
                utf8 += 3;
            }
        }
        // Each character takes at most two units: so many hold the characters asked for; a pair
        // is not cut.
        std::size_t units = characters >= length ? length : std::min(length, characters * 2);
        if (units < length && units > 0 && text[units - 1] >= 0xD800 && text[units - 1] < 0xDC00) --units;
        return std::pair{Text::FromUtf16(text.substr(0, units)), utf8};
    });
}

}  // namespace

bool Win32Clipboard::HasFormat() {
    // The system offers CF_UNICODETEXT whenever any text format is there.
    return IsClipboardFormatAvailable(CF_UNICODETEXT) != 0;
}

std::size_t Win32Clipboard::GetTextBuf(Text& buffer) {
    std::optional<Text> text = ReadWithinDeadline<std::optional<Text>>(owner_, [owner = owner_] { return ReadText(owner); });
    if (!text) return 0;
    buffer = std::move(*text);
    return buffer.Length();
}

std::size_t Win32Clipboard::GetTextStart(Text& buffer, std::size_t characters) {
    auto start = ReadWithinDeadline<std::optional<std::pair<Text, std::size_t>>>(
        owner_, [owner = owner_, characters] { return ReadTextStart(owner, characters); });
    if (!start) return 0;
    buffer = std::move(start->first);
    return start->second;
}

namespace {

OwnedGlobal Copy(const void* data, std::size_t bytes) {
    OwnedGlobal block = AllocateGlobal(std::max<std::size_t>(bytes, 1));  // an empty block could not be locked
    const LockedGlobal view(block.Get());
    if (!view.Data()) throw std::bad_alloc();
    if (bytes) std::memcpy(view.Data(), data, bytes);
    return block;
}

// Hands a block to the emptied clipboard.
void Put(UINT format, OwnedGlobal& block) {
    if (!SetClipboardData(format, block.Get())) throw ClipboardWriteError();
    block.Release();  // the clipboard owns the block now
}

}  // namespace

namespace {

// The mark that every write of this program's carries beside what it writes.
UINT OwnMark() {
    static const UINT mark = RegisterClipboardFormatW(L"Tessarel.OwnContent");
    return mark;
}

OwnedGlobal MakeOwnMark() {
    static constexpr std::uint8_t kMark = 1;
    return Copy(&kMark, sizeof kMark);
}

}  // namespace

bool Win32Clipboard::IsOwnContent() { return IsClipboardFormatAvailable(OwnMark()) != 0; }

std::uint32_t Win32Clipboard::SequenceNumber() { return GetClipboardSequenceNumber(); }

bool Win32Clipboard::IsPrivate() {
    // The marks that password managers and the like put beside what they copy.
    static const UINT exclude = RegisterClipboardFormatW(L"ExcludeClipboardContentFromMonitorProcessing");
    static const UINT ignore = RegisterClipboardFormatW(L"Clipboard Viewer Ignore");
    static const UINT history = RegisterClipboardFormatW(L"CanIncludeInClipboardHistory");
    if (IsClipboardFormatAvailable(exclude) || IsClipboardFormatAvailable(ignore)) return true;
    if (!IsClipboardFormatAvailable(history)) return false;
    return ReadWithinDeadline<bool>(owner_, [owner = owner_] {
        const ClipboardSession session(owner);
        const HANDLE data = GetClipboardData(history);
        if (!data || GlobalSize(data) < sizeof(DWORD)) return false;
        const LockedGlobal view(data);
        return view.Data() && *static_cast<const DWORD*>(view.Data()) == 0;
    });
}

namespace {

// How the clipboard holds a format, and so how it is copied.
enum class Holding { Memory, Bitmap, EnhancedMetafile, MetafilePicture, OwnerOnly };

Holding HoldingOf(UINT format) {
    switch (format) {
    case CF_BITMAP: return Holding::Bitmap;
    case CF_ENHMETAFILE: return Holding::EnhancedMetafile;
    case CF_METAFILEPICT: return Holding::MetafilePicture;
    // Handles that only their owner knows how to copy or draw.
    case CF_PALETTE:
    case CF_OWNERDISPLAY:
    case CF_DSPBITMAP:
    case CF_DSPMETAFILEPICT:
    case CF_DSPENHMETAFILE: return Holding::OwnerOnly;
    default: return format >= CF_PRIVATEFIRST && format <= CF_GDIOBJLAST ? Holding::OwnerOnly : Holding::Memory;
    }
}

// A system object kept by a snapshot, deleted with the last snapshot that holds it.
template <class Handle, auto Delete>
std::shared_ptr<void> Keep(Handle handle) {
    if (!handle) return {};
    return std::shared_ptr<void>(handle, [](void* h) { Delete(static_cast<Handle>(h)); });
}
void DeleteBitmap(HBITMAP bitmap) { DeleteObject(bitmap); }
void DeleteEnhancedMetafile(HENHMETAFILE metafile) { DeleteEnhMetaFile(metafile); }
void DeleteMetafile(HMETAFILE metafile) { DeleteMetaFile(metafile); }

std::vector<std::uint8_t> BytesOf(HANDLE data) {
    const LockedGlobal view(data);
    if (!view.Data()) throw std::bad_alloc();
    const auto* bytes = static_cast<const std::uint8_t*>(view.Data());
    return {bytes, bytes + GlobalSize(data)};
}

// Reads one format into the snapshot; false when it cannot be copied.
bool Read(UINT id, ClipboardFormat& format) {
    const Holding holding = HoldingOf(id);
    if (holding == Holding::OwnerOnly) return false;
    const HANDLE data = GetClipboardData(id);  // renders a delayed format
    if (!data) return false;
    format.id = id;
    switch (holding) {
    case Holding::Bitmap:
        format.object = Keep<HBITMAP, DeleteBitmap>(static_cast<HBITMAP>(CopyImage(data, IMAGE_BITMAP, 0, 0, 0)));
        return format.object != nullptr;
    case Holding::EnhancedMetafile:
        format.object = Keep<HENHMETAFILE, DeleteEnhancedMetafile>(
            CopyEnhMetaFileW(static_cast<HENHMETAFILE>(data), nullptr));
        return format.object != nullptr;
    case Holding::MetafilePicture: {
        // The picture's header as bytes, without its handle; the metafile as a copy.
        if (GlobalSize(data) < sizeof(METAFILEPICT)) return false;
        const LockedGlobal view(data);
        if (!view.Data()) return false;
        METAFILEPICT picture = *static_cast<const METAFILEPICT*>(view.Data());
        format.object = Keep<HMETAFILE, DeleteMetafile>(CopyMetaFileW(picture.hMF, nullptr));
        picture.hMF = nullptr;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(&picture);
        format.bytes.assign(bytes, bytes + sizeof picture);
        return format.object != nullptr;
    }
    case Holding::Memory: format.bytes = BytesOf(data); return true;
    case Holding::OwnerOnly: break;
    }
    return false;
}

// A handle made for the clipboard, freed unless the clipboard takes it.
class ClipboardHandle {
public:
    ClipboardHandle(UINT id, HANDLE handle) : id_(id), handle_(handle) {
        if (!handle_) throw std::bad_alloc();
    }
    ClipboardHandle(ClipboardHandle&& other) noexcept : id_(other.id_), handle_(std::exchange(other.handle_, nullptr)) {}
    ClipboardHandle(const ClipboardHandle&) = delete;
    ClipboardHandle& operator=(const ClipboardHandle&) = delete;
    ~ClipboardHandle() {
        if (!handle_) return;
        switch (HoldingOf(id_)) {
        case Holding::Bitmap: DeleteObject(handle_); break;
        case Holding::EnhancedMetafile: DeleteEnhMetaFile(static_cast<HENHMETAFILE>(handle_)); break;
        case Holding::MetafilePicture: {
            if (const LockedGlobal view(handle_); view.Data()) DeleteMetaFile(static_cast<METAFILEPICT*>(view.Data())->hMF);
            GlobalFree(handle_);
            break;
        }
        default: GlobalFree(handle_); break;
        }
    }
    void Put() {
        if (!SetClipboardData(id_, handle_)) throw ClipboardWriteError();
        handle_ = nullptr;  // the clipboard owns it now
    }

private:
    UINT id_;
    HANDLE handle_;
};

// A memory block made for the clipboard.
ClipboardHandle MemoryHandle(UINT id, OwnedGlobal block) { return {id, block.Release()}; }

// A fresh handle of a snapshot's format, for the clipboard to own.
ClipboardHandle Make(const ClipboardFormat& format) {
    switch (HoldingOf(format.id)) {
    case Holding::Bitmap:
        return {format.id, CopyImage(static_cast<HBITMAP>(format.object.get()), IMAGE_BITMAP, 0, 0, 0)};
    case Holding::EnhancedMetafile:
        return {format.id, CopyEnhMetaFileW(static_cast<HENHMETAFILE>(format.object.get()), nullptr)};
    case Holding::MetafilePicture: {
        METAFILEPICT picture{};
        std::memcpy(&picture, format.bytes.data(), std::min(format.bytes.size(), sizeof picture));
        Owned<HMETAFILE, DeleteMetaFile> metafile(CopyMetaFileW(static_cast<HMETAFILE>(format.object.get()), nullptr));
        if (!metafile) throw std::bad_alloc();
        picture.hMF = metafile.Get();
        ClipboardHandle handle = MemoryHandle(format.id, Copy(&picture, sizeof picture));
        metafile.Release();  // the picture's block holds it now
        return handle;
    }
    default: return MemoryHandle(format.id, Copy(format.bytes.data(), format.bytes.size()));
    }
}

std::optional<Text> TextOf(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return Text();
    const std::size_t units = wcsnlen(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    return Text::FromUtf16(std::u16string_view(reinterpret_cast<const char16_t*>(bytes.data()), units));
}

// The formats that the system makes from one another. Of each family the clipboard lists first
// the format that its program put, then those that the system can make from it.
int FamilyOf(UINT id) {
    switch (id) {
    case CF_UNICODETEXT:
    case CF_TEXT:
    case CF_OEMTEXT: return 1;
    case CF_DIB:
    case CF_DIBV5:
    case CF_BITMAP: return 2;
    case CF_ENHMETAFILE:
    case CF_METAFILEPICT: return 3;
    default: return 0;
    }
}

ClipboardContent ReadContent(HWND owner) {
    ClipboardContent content;
    const ClipboardSession session(owner);
    std::vector<UINT> ids;
    for (UINT id = EnumClipboardFormats(0); id != 0; id = EnumClipboardFormats(id)) ids.push_back(id);
    // Of each family only the format that its program put is kept: given back, it lets the
    // system make the others again, and a large text is neither made nor kept three times over.
    // The Unicode text is read whatever its place: it is the text that the operations work on.
    bool familyKept[4] = {};
    for (const UINT id : ids) {
        if (id == OwnMark()) continue;  // given again by every write
        const int family = FamilyOf(id);
        const bool kept = family == 0 || !familyKept[family];
        if (family != 0) familyKept[family] = true;
        if (!kept && id != CF_UNICODETEXT) continue;
        ClipboardFormat format;
        if (!Read(id, format)) {
            if (id == CF_UNICODETEXT) throw ClipboardReadError();  // a snapshot without its text is no undo
            continue;
        }
        if (id == CF_UNICODETEXT) content.text = TextOf(format.bytes);
        if (kept) content.formats.push_back(std::move(format));
    }
    return content;
}

}  // namespace

ClipboardContent Win32Clipboard::GetContent() {
    return ReadWithinDeadline<ClipboardContent>(owner_, [owner = owner_] { return ReadContent(owner); });
}

void Win32Clipboard::SetContent(const ClipboardContent& content) {
    // Every handle is made before the clipboard is emptied: a failure leaves it as it was.
    std::vector<ClipboardHandle> handles;
    handles.reserve(content.formats.size());
    for (const ClipboardFormat& format : content.formats) handles.push_back(Make(format));
    OwnedGlobal mark = MakeOwnMark();
    const ClipboardSession session(owner_);
    if (!EmptyClipboard()) throw ClipboardError();
    for (ClipboardHandle& handle : handles) handle.Put();
    // An emptied clipboard stays empty: with no text, nothing runs on it.
    if (!content.formats.empty()) Put(OwnMark(), mark);
}

bool Win32Clipboard::SetTextBuf(const Text& text, std::string_view rtf, std::optional<std::uint32_t> onlyAtSequence) {
    // Written straight into the block that the clipboard takes: no copy of a large text between.
    OwnedGlobal plain = AllocateGlobal((text.Utf16Length() + 1) * sizeof(char16_t));
    {
        const LockedGlobal view(plain.Get());
        if (!view.Data()) throw std::bad_alloc();
        *text.CopyUtf16(static_cast<char16_t*>(view.Data())) = u'\0';
    }
    std::optional<OwnedGlobal> rich;
    if (!rtf.empty()) rich.emplace(Copy(std::string(rtf).c_str(), rtf.size() + 1));
    OwnedGlobal mark = MakeOwnMark();
    const UINT richFormat = RegisterClipboardFormatW(L"Rich Text Format");
    // Every block is made before the clipboard is opened: held open, it only changes hands.
    const ClipboardSession session(owner_);
    // No other program can copy while this one holds the clipboard.
    if (onlyAtSequence && GetClipboardSequenceNumber() != *onlyAtSequence) return false;
    if (!EmptyClipboard()) throw ClipboardError();
    Put(CF_UNICODETEXT, plain);
    if (rich) Put(richFormat, *rich);
    Put(OwnMark(), mark);
    return true;
}

}  // namespace tes

namespace tes {

namespace {

// The image path of the program that a window belongs to, or nothing.
std::string ProgramOf(HWND window) {
    DWORD process = 0;
    if (!window || !GetWindowThreadProcessId(window, &process) || !process) return {};
    const OwnedHandle handle(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, process));
    if (!handle) return {};
    std::wstring path(32768, L'\0');
    DWORD size = static_cast<DWORD>(path.size());
    if (!QueryFullProcessImageNameW(handle.Get(), 0, path.data(), &size)) return {};
    path.resize(size);
    return Utf8(path);
}

// A window inside another program's frame: the first child window of another program.
struct Search {
    std::string host, found;
};
BOOL CALLBACK FindInnerProgram(HWND child, LPARAM data) noexcept {
    try {
        auto& search = *reinterpret_cast<Search*>(data);
        std::string inner = ProgramOf(child);
        if (inner.empty() || inner == search.host) return TRUE;
        search.found = std::move(inner);
    } catch (...) {
    }
    return FALSE;  // found, or no memory to look on
}

// The program of the window in front; for a store app, whose frame belongs to the host of such
// frames, the program of the app's own window inside it.
std::string ProgramInFront() {
    const HWND front = GetForegroundWindow();
    std::string program = ProgramOf(front);
    if (!IsBrokerProgram(program)) return program;
    Search search{program, {}};
    EnumChildWindows(front, &FindInnerProgram, reinterpret_cast<LPARAM>(&search));
    return search.found.empty() ? program : search.found;
}

}  // namespace

std::string ClipboardFormatName(UINT format) {
    static constexpr struct {
        UINT id;
        const char* name;
    } kStandard[] = {{CF_TEXT, "CF_TEXT"},
                     {CF_BITMAP, "CF_BITMAP"},
                     {CF_METAFILEPICT, "CF_METAFILEPICT"},
                     {CF_SYLK, "CF_SYLK"},
                     {CF_DIF, "CF_DIF"},
                     {CF_TIFF, "CF_TIFF"},
                     {CF_OEMTEXT, "CF_OEMTEXT"},
                     {CF_DIB, "CF_DIB"},
                     {CF_PALETTE, "CF_PALETTE"},
                     {CF_PENDATA, "CF_PENDATA"},
                     {CF_RIFF, "CF_RIFF"},
                     {CF_WAVE, "CF_WAVE"},
                     {CF_UNICODETEXT, "CF_UNICODETEXT"},
                     {CF_ENHMETAFILE, "CF_ENHMETAFILE"},
                     {CF_HDROP, "CF_HDROP"},
                     {CF_LOCALE, "CF_LOCALE"},
                     {CF_DIBV5, "CF_DIBV5"},
                     {CF_OWNERDISPLAY, "CF_OWNERDISPLAY"},
                     {CF_DSPTEXT, "CF_DSPTEXT"},
                     {CF_DSPBITMAP, "CF_DSPBITMAP"},
                     {CF_DSPMETAFILEPICT, "CF_DSPMETAFILEPICT"},
                     {CF_DSPENHMETAFILE, "CF_DSPENHMETAFILE"}};
    for (const auto& standard : kStandard) {
        if (standard.id == format) return standard.name;
    }
    wchar_t name[256];
    const int length = GetClipboardFormatNameW(format, name, static_cast<int>(std::size(name)));
    if (length > 0) return Utf8(std::wstring_view(name, static_cast<std::size_t>(length)));
    return "#" + std::to_string(format);
}

CopyOrigin Win32Clipboard::Origin() {
    CopyOrigin origin;
    // The clipboard's owner is the window of the program that copied; none when that program
    // copied without a window, and a broker's when a store app copied: then the program in
    // front copied.
    origin.program = ProgramOf(GetClipboardOwner());
    if (origin.program.empty() || IsBrokerProgram(origin.program)) origin.program = ProgramInFront();
    const ClipboardSession session(owner_);
    for (UINT format = EnumClipboardFormats(0); format; format = EnumClipboardFormats(format)) {
        if (format != OwnMark()) origin.formats.push_back(ClipboardFormatName(format));
    }
    return origin;
}

}  // namespace tes
