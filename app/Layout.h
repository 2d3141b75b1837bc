// The main window's measures: its one width, its heights with the preview closed and open, the
// bounds that the system holds it to, and which parts of its frame can be dragged. They follow
// the system's measures (the frame, the status bar, the scaling) and the preview's state.
#pragma once

#include "Controls.h"
#include "Geometry.h"

namespace tes {

// The system's size bounds of the window.
struct MinMaxInfo {
    Point maxSize, maxPosition, minTrackSize, maxTrackSize;
};

// The hit-test codes of the frame's areas that the window answers.
enum HitTest : int {
    kHitCaption = 2,
    kHitLeft = 10,
    kHitRight = 11,
    kHitTop = 12,
    kHitTopLeft = 13,
    kHitTopRight = 14,
    kHitBottom = 15,
    kHitBottomLeft = 16,
    kHitBottomRight = 17,
};

// The measures, in pixels.
struct LayoutMeasures {
    int minWidth = 0, maxWidth = 0;  // the window has one width
    int closedHeight = 0;           // the height with the preview closed
    int openMinHeight = 0;          // the least height with the preview open: five of its lines
    // The heights that the system holds a drag to, as the preview is open or closed.
    int minTrackHeight = 0, maxTrackHeight = 0;
};

class WindowLayout {
public:
    explicit WindowLayout(SystemMetrics& metrics) : metrics_(metrics) {}
    // Measures again from the system's measures as they are now (at creation, and when the
    // window's scaling changes), for the preview open or closed.
    void Measure(bool previewOpen);
    const LayoutMeasures& Measures() const { return measures_; }
    // The window's outer height: with the preview closed, or open with so many pixels of it
    // beyond the least.
    int HeightFor(bool previewOpen, int previewHeight) const {
        return previewOpen ? measures_.openMinHeight + previewHeight : measures_.closedHeight;
    }
    // The pixels of the preview beyond the least, from the window's outer height.
    int PreviewHeightOf(int windowHeight) const { return windowHeight - measures_.openMinHeight; }
    // The system's bounds of the window, held to these measures.
    void Bound(MinMaxInfo& info) const;
    // The greatest height of the window with the preview open.
    int MaxOpenHeight() const;
    // The frame's side and corner areas answer as the caption: the width cannot be dragged.
    static int FrameHitTest(int systemResult);

private:
    SystemMetrics& metrics_;
    LayoutMeasures measures_;
};

// The right edge of a taskbar docked at the left of the screen, or 0.
int LeftTaskbarEdge(SystemMetrics& metrics);
// The bottom edge of a taskbar docked at the top of the screen, or 0.
int TopTaskbarEdge(SystemMetrics& metrics);

}  // namespace tes
