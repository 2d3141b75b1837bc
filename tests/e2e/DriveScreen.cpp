// What the screen shows, read as a person sees it: pictures of its parts, a text found in them
// by drawing it in the same font and colours, and the open menu.
//
// The system keeps a menu in the memory of the program that made it: another program cannot
// read its items everywhere (Wine refuses). The open menu is read from the screen instead: its
// separators are lines across it, its items bands of text between them; an item shows a text
// when the text, drawn in the menu's font and the item's colours, gives the same pixels.
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Drive.h"
#include "Handles.h"

namespace drive {

using tes::OwnedBitmap;
using tes::OwnedDC;
using tes::OwnedFont;
using tes::OwnedGdi;
using tes::Selection;
using tes::WindowDC;

Picture Capture(HDC source, int left, int top, int width, int height) {
    Picture picture{width, height, std::vector<std::uint32_t>(static_cast<std::size_t>(width) * height)};
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    const OwnedDC memoryDc(CreateCompatibleDC(source));
    const HDC memory = memoryDc.Get();
    const OwnedBitmap bitmap(CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    const Selection selected(memory, bitmap.Get());
    BitBlt(memory, 0, 0, width, height, source, left, top, SRCCOPY);
    GdiFlush();
    for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
        picture.pixels[i] = static_cast<const std::uint32_t*>(bits)[i] & 0xFFFFFF;
    }
    return picture;
}

int Distance(std::uint32_t a, std::uint32_t b) {
    auto channel = [](std::uint32_t c, int shift) { return static_cast<int>((c >> shift) & 0xFF); };
    return std::abs(channel(a, 16) - channel(b, 16)) + std::abs(channel(a, 8) - channel(b, 8)) +
           std::abs(channel(a, 0) - channel(b, 0));
}

Picture CaptureClient(HWND hwnd) {
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin{};
    ClientToScreen(hwnd, &origin);
    return Capture(WindowDC(nullptr).Get(), origin.x, origin.y, client.right, client.bottom);
}

bool Drawn(const Picture& picture) {
    return std::any_of(picture.pixels.begin(), picture.pixels.end(),
                       [&](std::uint32_t c) { return c != picture.pixels.front(); });
}

std::uint64_t Hash(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (const std::uint8_t b : bytes) {
        h ^= b;
        h *= 1099511628211ull;
    }
    return h;
}

// How far the rows top to bottom of a picture are from showing the text, drawn in that font
// with those DrawText flags: the share of the drawn text's box whose pixels differ, 0 when they
// show it. Any ink right of the text counts against it: a longer text is not this one.
double Mismatch(const Picture& p, int bandTop, int bandBottom, const std::wstring& text, const LOGFONTW& face,
                UINT flags) {
    const MenuEntry entry{false, bandTop, bandBottom};
    // The band's colours: its background, and the colour farthest from it (the ink's own).
    const std::uint32_t background = p.At(p.width - 3, (entry.top + entry.bottom) / 2);
    std::uint32_t ink = background;
    for (int y = entry.top; y < entry.bottom; ++y) {
        for (int x = 0; x < p.width; ++x) {
            if (Distance(p.At(x, y), background) > Distance(ink, background)) ink = p.At(x, y);
        }
    }
    // The text in the font, in those colours.
    const OwnedFont font(CreateFontIndirectW(&face));
    const WindowDC screen(nullptr);
    const OwnedDC memoryDc(CreateCompatibleDC(screen.Get()));
    const HDC memory = memoryDc.Get();
    const int width = p.width, height = entry.bottom - entry.top + 16;
    const OwnedBitmap bitmap(CreateCompatibleBitmap(screen.Get(), width, height));
    const Selection selectedBitmap(memory, bitmap.Get()), selectedFont(memory, font.Get());
    auto colorref = [](std::uint32_t c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); };
    const OwnedGdi<HBRUSH> brush(CreateSolidBrush(colorref(background)));
    RECT all{0, 0, width, height};
    FillRect(memory, &all, brush.Get());
    SetTextColor(memory, colorref(ink));
    SetBkMode(memory, TRANSPARENT);
    RECT box{0, 8, width, height};
    DrawTextW(memory, text.c_str(), static_cast<int>(text.size()), &box, DT_LEFT | DT_TOP | DT_SINGLELINE | flags);
    const Picture drawn = Capture(memory, 0, 0, width, height);
    // The drawn text's ink box.
    int left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (drawn.At(x, y) == background) continue;
            left = std::min(left, x), right = std::max(right, x);
            top = std::min(top, y), bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return 1.0;
    const int boxWidth = right - left + 1, boxHeight = bottom - top + 1;
    // Every place of the box in the band; the best one counts. What lies right of the box
    // within the band must be blank: a longer text is not this one.
    double best = 1.0;
    for (int dy = entry.top - 2; dy + boxHeight <= entry.bottom + 2; ++dy) {
        if (dy < 0 || dy + boxHeight > p.height) continue;
        for (int dx = 0; dx + boxWidth <= p.width; ++dx) {
            int wrong = 0;
            for (int y = 0; y < boxHeight && wrong <= boxWidth * boxHeight / 10; ++y) {
                for (int x = 0; x < boxWidth; ++x) {
                    wrong += Distance(p.At(dx + x, dy + y), drawn.At(left + x, top + y)) > 60;
                }
            }
            int beyond = 0;
            for (int y = entry.top; y < entry.bottom; ++y) {
                for (int x = dx + boxWidth + 1; x < p.width - 2; ++x) beyond += Distance(p.At(x, y), background) > 60;
            }
            const double score = static_cast<double>(wrong + beyond) / (boxWidth * boxHeight);
            best = std::min(best, score);
        }
    }
    return best;
}

NONCLIENTMETRICSW SystemFonts() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return metrics;
}

// A menu's item: drawn in the menu font, its accelerator's mark underlining.
double Mismatch(const MenuView& view, const MenuEntry& entry, const std::wstring& text) {
    return Mismatch(view.picture, entry.top, entry.bottom, text, SystemFonts().lfMenuFont, 0);
}

namespace {

constexpr int kMenuFrame = 3;

MenuView ReadMenu(HWND window) {
    MenuView view;
    view.window = window;
    RECT client;
    GetClientRect(window, &client);
    ClientToScreen(window, &view.origin);
    view.picture = Capture(WindowDC(nullptr).Get(), view.origin.x, view.origin.y, client.right, client.bottom);
    const Picture& p = view.picture;
    if (p.width <= 0 || p.height <= 0) return view;
    // The background: the commonest colour.
    std::vector<std::pair<std::uint32_t, int>> counts;
    for (const std::uint32_t c : p.pixels) {
        auto it = std::find_if(counts.begin(), counts.end(), [&](const auto& e) { return e.first == c; });
        if (it == counts.end()) {
            counts.emplace_back(c, 1);
        } else if (++it->second > static_cast<int>(p.pixels.size()) / 2) {
            break;
        }
    }
    view.background = std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                          return a.second < b.second;
                      })->first;
    // Each row: blank, a line across the menu (a separator's, or a highlighted item's), or text.
    enum class Row { Blank, Across, Text };
    std::vector<Row> rows(static_cast<std::size_t>(p.height), Row::Blank);
    // The frame that the menu may draw inside its client area is left out.
    const int inner = p.width - 2 * kMenuFrame;
    for (int y = 0; y < p.height; ++y) {
        int ink = 0;
        for (int x = kMenuFrame; x < p.width - kMenuFrame; ++x) ink += p.At(x, y) != view.background;
        if (ink * 10 >= inner * 7) {
            rows[static_cast<std::size_t>(y)] = Row::Across;
        } else if (ink > 0) {
            rows[static_cast<std::size_t>(y)] = Row::Text;
        }
    }
    // Runs of rows that are not blank; a thin run across the menu is a separator; a highlighted
    // item is a thick run across it.
    for (int y = 0; y < p.height;) {
        const Row kind = rows[static_cast<std::size_t>(y)];
        if (kind == Row::Blank) {
            ++y;
            continue;
        }
        int end = y;
        if (kind == Row::Across) {
            while (end < p.height && rows[static_cast<std::size_t>(end)] == Row::Across) ++end;
            // Rows of text that a highlight frames belong to it.
        } else {
            while (end < p.height && rows[static_cast<std::size_t>(end)] == Row::Text) ++end;
        }
        // The frame's top and bottom lines are no entries.
        if (y >= kMenuFrame && end <= p.height - kMenuFrame) {
            view.entries.push_back({kind == Row::Across && end - y <= 4, y, end});
        }
        y = end;
    }
    return view;
}

// A menu's picture once it stays the same: a menu is painted some time after it shows.
MenuView ReadSettled(HWND window) {
    MenuView view = ReadMenu(window);
    WaitFor(
        [&] {
            Sleep(100);
            MenuView again = ReadMenu(window);
            const bool same = again.picture.pixels == view.picture.pixels && !again.entries.empty();
            view = std::move(again);
            return same;
        },
        3000);
    return view;
}

}  // namespace

std::variant<MenuView, int> ReadOpenMenu() {
    HWND window = nullptr;
    if (!WaitFor([&] { return (window = OpenMenu()) != nullptr; }, kDefaultWait)) return Fail("no menu is open");
    // Drawn whole first; no item highlighted and no tooltip over it: the mouse away from the
    // menu and from the button that opened it, in the screen's top right corner.
    RECT r;
    GetWindowRect(window, &r);
    POINT corner{GetSystemMetrics(SM_CXSCREEN) - 5, 5};
    if (PtInRect(&r, corner)) corner = {r.left - 5 > 0 ? r.left - 5 : r.right + 5, 5};
    MoveMouse(corner.x, corner.y);
    MenuView view = ReadSettled(window);
    if (view.entries.empty()) return Fail("the menu shows no item");
    return view;
}

std::optional<MenuEntry> ItemShowing(MenuView& view, const std::wstring& text, bool patient, double& closest) {
    const DWORD start = GetTickCount();
    for (;;) {
        for (const MenuEntry& e : view.entries) {
            if (e.separator) continue;
            const double mismatch = Mismatch(view, e, text);
            closest = std::min(closest, mismatch);
            if (mismatch <= kSameText) return e;
        }
        if (!patient || GetTickCount() - start > 3000 || OpenMenu() != view.window) return std::nullopt;
        Sleep(300);
        view = ReadSettled(view.window);
    }
}

int NoItemShows(const std::string& text, double closest) {
    std::fprintf(stderr, "tessarel-drive: no item of the menu shows \"%s\" (the closest differs by %.0f%%)\n",
                 text.c_str(), closest * 100);
    return kFailure;
}

}  // namespace drive
