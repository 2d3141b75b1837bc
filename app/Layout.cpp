/*
 * Turns the system's measures into the window's size limits. Measure fills measures_, which Bound
 * and the height conversions then read, so it must run first and again whenever the preview opens
 * or closes. The taskbar functions give Bound the place of the maximized window.
 */
#include "Layout.h"

#include <cstdlib>

namespace tes {

void WindowLayout::Measure(bool previewOpen) {
    const ControlDesign& top = Design(Control::StayOnTop);
    measures_.minWidth = metrics_.FrameWidth() + metrics_.Scale(top.left + top.width + 5);
    measures_.maxWidth = measures_.minWidth;
    measures_.closedHeight = metrics_.FrameHeight() + metrics_.Scale(kPanelHeight) + metrics_.StatusBarHeight();
    // Builds on closedHeight, set just above. The font height may be negative, hence the absolute
    // value: scaled to -13, it adds 5 x 13 = 65 pixels.
    measures_.openMinHeight = 5 * std::abs(metrics_.Scale(kPreviewFontHeight)) + measures_.closedHeight;
    measures_.minTrackHeight = previewOpen ? measures_.openMinHeight : measures_.closedHeight;
    measures_.maxTrackHeight = previewOpen ? MaxOpenHeight() : measures_.closedHeight;
}

void WindowLayout::Bound(MinMaxInfo& info) const {
    // Only the width is replaced; maxSize.y keeps the value it came with.
    info.maxSize.x = measures_.maxWidth;
    info.maxPosition = {LeftTaskbarEdge(metrics_), TopTaskbarEdge(metrics_)};
    info.minTrackSize = {measures_.minWidth, measures_.minTrackHeight};
    info.maxTrackSize = {measures_.maxWidth, measures_.maxTrackHeight};
}

int WindowLayout::MaxOpenHeight() const { return metrics_.FullScreenHeight() + metrics_.CaptionHeight(); }

int WindowLayout::FrameHitTest(int systemResult) {
    switch (systemResult) {
    case kHitLeft:
    case kHitRight:
    case kHitTopLeft:
    case kHitTopRight:
    case kHitBottomLeft:
    case kHitBottomRight: return kHitCaption;
    // The top and bottom edges pass through unchanged, so the height can still be dragged.
    default: return systemResult;
    }
}

int LeftTaskbarEdge(SystemMetrics& metrics) {
    const auto bar = metrics.Taskbar();
    // Being taller than wide tells a left bar from a top one: {-2, -2, 62, 1082} gives 62 here and
    // 0 in TopTaskbarEdge.
    if (bar && bar->left == -2 && bar->top == -2 && bar->right < bar->bottom) return bar->right;
    return 0;
}

int TopTaskbarEdge(SystemMetrics& metrics) {
    const auto bar = metrics.Taskbar();
    if (bar && bar->left == -2 && bar->top == -2 && bar->bottom < bar->right) return bar->bottom;
    return 0;
}

}  // namespace tes
