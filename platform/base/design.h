#pragma once

#include "platform/base/colours.h"

#include <QMargins>
#include <QRect>
#include <QSize>

// What a window's design says, in designed pixels at 96 dpi, whatever draws it: its faces, its
// fonts, the table of its controls, and the arithmetic of drawing it at another scale.

// The font faces the windows are designed with, by their own names. Each platform maps them to
// faces it has; the fixed-pitch face must end up fixed-pitch, or the blank-padded operands of the
// number fields do not line up.
namespace FontFace {
inline constexpr const char16_t* FixedGothic = u"ＭＳ ゴシック";
inline constexpr const char16_t* ProportionalGothic = u"ＭＳ Ｐゴシック";
inline constexpr const char16_t* Tahoma = u"Tahoma";
} // namespace FontFace

// A font as the layouts give it: a face, a character height in pixels (the design's negative
// heights), a colour and a weight.
struct FontStyle {
    const char16_t* face;
    int height;
    TColor colour;
    bool bold;
};

// One row of a window's layout table: where a control stands, how it takes the focus, what it
// says and how it reads. A window describes its controls with one such table, so the layout
// reads as data.
struct LayoutRow {
    const char* name;               // the control's name, equal to its member's name
    int left, top, width, height;   // in its parent, the window or panel it was created in
    int tabOrder;                   // among its siblings; -1: never takes the focus by Tab
    bool tabStop;                   // false: click focus only
    bool readOnly;                  // edits only
    const char16_t* caption;        // nullptr: none
    const FontStyle* font;          // nullptr: the parent's font
    const char16_t* accessibleName; // what a screen reader says; nullptr: the caption
};

// A designed rectangle drawn at `scale`. Its edges are scaled, not its size, so controls that
// meet as designed still meet.
QRect scaledRect(const QRect& designed, qreal scale);

// The scale at which a window designed with a client area of `design` pixels is drawn so that,
// with its frame, it fits `area` (a monitor less its panels): 1 where it fits as designed, else
// just small enough to fit, but never below kMinimumFitScale.
qreal fitScale(const QSize& design, const QMargins& frame, const QSize& area);
// Below half their size the windows' texts are too small to read: a window that would need
// less stands out of the area instead, where the window system lets the user move it.
inline constexpr qreal kMinimumFitScale = 0.5;

// Where the main window is the whole page (a browser): the scale at which its design fills
// `page` as far as it can, larger or smaller, in its own proportions.
qreal pageFillScale(const QSize& design, const QSize& page);
// A dialog over it is drawn as large as the main window (`mainScale`), and no smaller than
// designed, for a child's finger; but never larger than the page holds with the dialog's frame.
qreal pageDialogScale(const QSize& design, const QMargins& frame, const QSize& page, qreal mainScale);
