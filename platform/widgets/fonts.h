#pragma once

#include "platform/base/design.h"

#include <QFont>

// Maps the designed faces (FontFace) to installed faces once, at start-up.
void mapFontFaces();

// The style's font, its height drawn at `scale` times the designed pixels.
QFont fontFromStyle(const FontStyle& style, qreal scale = 1.0);

// Gives a control the font and its colour.
class QWidget;
void applyFontStyle(QWidget* widget, const FontStyle& style);
