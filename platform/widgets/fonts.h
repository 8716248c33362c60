#pragma once

#include <QFont>
#include <QRgb>

// The font faces the windows are designed with, by their own names. mapFontFaces() maps each to
// installed faces once, at start-up; the fixed-pitch face must end up fixed-pitch, or the
// blank-padded operands of the number fields do not line up.
namespace FontFace {
inline constexpr const char16_t* FixedGothic = u"ＭＳ ゴシック";
inline constexpr const char16_t* ProportionalGothic = u"ＭＳ Ｐゴシック";
inline constexpr const char16_t* Tahoma = u"Tahoma";
} // namespace FontFace

void mapFontFaces();

// A font as the layouts give it: a face, a character height in pixels (the design's negative
// heights), a colour and a weight.
struct FontStyle {
    const char16_t* face;
    int height;
    QRgb colour;
    bool bold;
};

// The style's font, its height drawn at `scale` times the designed pixels.
QFont fontFromStyle(const FontStyle& style, qreal scale = 1.0);

// Gives a control the font and its colour.
class QWidget;
void applyFontStyle(QWidget* widget, const FontStyle& style);
