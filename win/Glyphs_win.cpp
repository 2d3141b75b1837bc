#include "Glyphs.h"

#include <string>
#include <string_view>

#include "Handles.h"
#include "Win32Text.h"

namespace tes {

namespace {

class Painter {
public:
    Painter(HDC dc, const RECT& area, const GlyphStyle& style) : dc_(dc), area_(area), style_(style) {
        SetBkMode(dc_, TRANSPARENT);
        if (style.font) {
            LOGFONTW font{};
            GetObjectW(style.font, sizeof font, &font);
            face_ = font.lfFaceName;
        }
    }
    int S(int px) const { return MulDiv(px, static_cast<int>(style_.dpi), 96); }
    int Width() const { return area_.right - area_.left; }
    int Height() const { return area_.bottom - area_.top; }
    int X(int px) const { return area_.left + S(px); }
    int Y(int px) const { return area_.top + S(px); }
    // The inks by their use; all give way to the disabled colour.
    enum Ink { kText, kDim, kAccent, kPaper };
    COLORREF Colour(Ink ink) const {
        const GlyphInks& inks = style_.inks;
        if (!style_.enabled) return ink == kPaper ? inks.face : inks.disabled;
        switch (ink) {
        case kDim: return inks.dim;
        case kAccent: return inks.accent;
        case kPaper: return inks.paper;
        default: return inks.text;
        }
    }

    // Text centred in a band of the area, top and height in design pixels.
    void Text(std::wstring_view text, int top, int height, int fontPx, bool bold, Ink colour,
              const wchar_t* face = nullptr, int rightInset = 0) {
        const OwnedFont font = MakeFont(face ? face : face_.c_str(), S(fontPx), bold ? FW_BOLD : FW_NORMAL);
        const Selection selected(dc_, font.Get());
        SetTextColor(dc_, Colour(colour));
        RECT band{area_.left, Y(top), area_.right - S(rightInset), Y(top + height)};
        DrawTextW(dc_, text.data(), static_cast<int>(text.size()), &band, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    void Line(int x1, int y1, int x2, int y2, Ink colour, int widthPx = 1) {
        const OwnedGdi<HPEN> pen(CreatePen(PS_SOLID, std::max(1, S(widthPx)), Colour(colour)));
        const Selection drawing(dc_, pen.Get());
        MoveToEx(dc_, X(x1), Y(y1), nullptr);
        LineTo(dc_, X(x2), Y(y2));
    }
    void Box(int left, int top, int width, int height, Ink fill, Ink edge) {
        const OwnedGdi<HPEN> pen(CreatePen(PS_SOLID, std::max(1, S(1)), Colour(edge)));
        const OwnedGdi<HBRUSH> brush(CreateSolidBrush(Colour(fill)));
        const Selection drawing(dc_, pen.Get()), filling(dc_, brush.Get());
        Rectangle(dc_, X(left), Y(top), X(left + width), Y(top + height));
    }
    void Circle(int left, int top, int size, Ink edge, int widthPx = 1) {
        const OwnedGdi<HPEN> pen(CreatePen(PS_SOLID, std::max(1, S(widthPx)), Colour(edge)));
        const Selection drawing(dc_, pen.Get()), hollow(dc_, GetStockObject(NULL_BRUSH));
        Ellipse(dc_, X(left), Y(top), X(left + size), Y(top + size));
    }
    // A disc with a triangle in it that points right, the triangle in the paper's colour.
    void PlayMark(int left, int top, int size, Ink fill) {
        const OwnedGdi<HPEN> pen(CreatePen(PS_SOLID, 1, Colour(fill)));
        const OwnedGdi<HBRUSH> brush(CreateSolidBrush(Colour(fill)));
        const Selection drawing(dc_, pen.Get()), filling(dc_, brush.Get());
        Ellipse(dc_, X(left), Y(top), X(left + size), Y(top + size));
        const OwnedGdi<HPEN> paperPen(CreatePen(PS_SOLID, 1, Colour(kPaper)));
        const OwnedGdi<HBRUSH> paper(CreateSolidBrush(Colour(kPaper)));
        const Selection paperDrawing(dc_, paperPen.Get()), paperFilling(dc_, paper.Get());
        const int x = left + 4, y = top + 2, height = size - 4;
        const POINT corners[3] = {{X(x), Y(y)}, {X(x + 5), Y(y) + S(height) / 2}, {X(x), Y(y + height)}};
        Polygon(dc_, corners, 3);
    }
    // A two-row picture: what the text is like before, above what the button makes of it; the
    // top row keeps clear of rightInset design pixels at the right.
    void BeforeAfter(std::wstring_view before, std::wstring_view after, Ink afterColour = kText, int rightInset = 0) {
        Text(before, 3, 15, 11, false, kDim, nullptr, rightInset);
        Text(after, 19, 19, 15, true, afterColour);
    }

private:
    HDC dc_;
    RECT area_;
    GlyphStyle style_;
    std::wstring face_ = L"Tahoma";
};

// A small window: frame, title bar, and optionally lines of text.
void SmallWindow(Painter& p, int left, int top, int width, int height, Painter::Ink title, bool lines) {
    p.Box(left, top, width, height, Painter::kPaper, Painter::kText);
    p.Box(left, top, width, 4, title, Painter::kText);
    if (lines) {
        for (int y = top + 6; y + 2 < top + height; y += 3) p.Line(left + 2, y, left + width - 3, y, Painter::kDim);
    }
}

}  // namespace

void DrawGlyph(HDC dc, const RECT& area, Control button, const GlyphStyle& style) {
    Painter p(dc, area, style);
    // An operation's picture: its text before and after, the added quote marks in the accent.
    if (const auto operation = OperationOf(button); operation && !Info(*operation).pictureBefore.empty()) {
        const OperationInfo& info = Info(*operation);
        p.BeforeAfter(Wide(info.pictureBefore), Wide(info.pictureAfter),
                      *operation == Operation::AddQuoteMarks ? Painter::kAccent : Painter::kText);
        return;
    }
    switch (button) {
    case Control::Undo: {
        // A curved arrow turning back.
        p.Circle(4, 13, 13, Painter::kAccent, 2);
        p.Line(4, 13, 4, 19, Painter::kAccent, 2);
        p.Line(4, 19, 10, 19, Painter::kAccent, 2);
        break;
    }
    case Control::ReformatParagraphs: {
        // The line width in use.
        p.Text(L"\u00b6 " + std::to_wstring(style.image), 3, 15, 11, false, Painter::kDim);
        for (int y = 23; y <= 33; y += 5) p.Line(14, y, 36, y, Painter::kText, 2);
        break;
    }
    case Control::Custom: {
        // While the automatic mode runs: the top row moved left for a disc with an arrow that
        // points on.
        const bool automatic = style.image == kAutomaticOn;
        p.BeforeAfter(L"1+2+\u2026", L"Perso", Painter::kText, automatic ? 11 : 0);
        if (automatic) p.PlayMark(MulDiv(p.Width(), 96, static_cast<int>(style.dpi)) - 13, 4, 11, Painter::kAccent);
        break;
    }
    case Control::Help: p.Text(L"?", 2, 36, 26, true, Painter::kAccent); break;
    case Control::About: {
        p.Circle(12, 2, 14, Painter::kAccent);
        p.Text(L"i", 2, 14, 11, true, Painter::kAccent);
        break;
    }
    case Control::Settings: {
        // Three sliders.
        for (int i = 0; i < 3; ++i) {
            const int y = 4 + 5 * i;
            p.Line(9, y, 29, y, Painter::kDim);
            const int knob = 12 + 6 * ((i * 2) % 3);
            p.Box(knob, y - 2, 4, 5, Painter::kPaper, Painter::kAccent);
        }
        break;
    }
    case Control::Font: {
        p.Text(L"Aa", 3, 17, 14, false, Painter::kText, L"Arial");
        p.Text(L"Aa", 20, 17, 14, false, Painter::kText, L"Courier New");
        break;
    }
    case Control::StayOnTop: {
        // This window, in the accent, behind another window or in front of all.
        const bool front = style.image == kInFront;
        if (front) {
            SmallWindow(p, 4, 2, 13, 10, Painter::kDim, false);
            SmallWindow(p, 11, 7, 14, 11, Painter::kAccent, true);
        } else {
            SmallWindow(p, 4, 2, 13, 10, Painter::kAccent, false);
            SmallWindow(p, 11, 7, 14, 11, Painter::kDim, true);
        }
        break;
    }
    case Control::PreviewToggle: {
        // The window with its preview pane open or closed.
        if (style.image == kPreviewOpen) {
            SmallWindow(p, 6, 2, 17, 14, Painter::kAccent, true);
        } else {
            SmallWindow(p, 6, 5, 17, 7, Painter::kAccent, false);
        }
        break;
    }
    default: break;
    }
}

}  // namespace tes
