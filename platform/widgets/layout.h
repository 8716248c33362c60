#pragma once

#include "platform/base/design.h"
#include "platform/widgets/fonts.h"

#include <QRect>

#include <span>

class QWidget;

// Places, styles and names the controls of `window` by its table; stacks them in table order
// (later rows on top, as they were created) and chains the Tab order by the tab orders,
// depth first through panels and groups.
void applyLayout(QWidget* window, std::span<const LayoutRow> rows);

// Draws the controls of a window laid out by applyLayout() at `scale` times their designed
// positions, sizes and font heights; 1 is the design. The design's top-left corner stands at
// `origin` in the window.
void scaleLayout(QWidget* window, std::span<const LayoutRow> rows, qreal scale, QPoint origin = QPoint());
