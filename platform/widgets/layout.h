#pragma once

#include "platform/widgets/fonts.h"

#include <QRect>

#include <span>

class QWidget;

// One row of a window's layout table: where a control stands, how it takes the focus, what it
// says and how it reads. A window describes its controls with one such table and builds them
// with applyLayout(), so the layout reads as data.
struct LayoutRow {
    const char* name;               // the control's objectName, equal to its member's name
    int left, top, width, height;   // in its parent, the window or panel it was created in
    int tabOrder;                   // among its siblings; -1: never takes the focus by Tab
    bool tabStop;                   // false: click focus only
    bool readOnly;                  // edits only
    const char16_t* caption;        // nullptr: none
    const FontStyle* font;          // nullptr: the parent's font
    const char16_t* accessibleName; // what a screen reader says; nullptr: the caption
};

// Places, styles and names the controls of `window` by its table; stacks them in table order
// (later rows on top, as they were created) and chains the Tab order by the tab orders,
// depth first through panels and groups.
void applyLayout(QWidget* window, std::span<const LayoutRow> rows);

// Draws the controls of a window laid out by applyLayout() at `scale` times their designed
// positions, sizes and font heights; 1 is the design. The design's top-left corner stands at
// `origin` in the window.
void scaleLayout(QWidget* window, std::span<const LayoutRow> rows, qreal scale, QPoint origin = QPoint());

// A designed rectangle drawn at `scale`. Its edges are scaled, not its size, so controls that
// meet as designed still meet.
QRect scaledRect(const QRect& designed, qreal scale);
