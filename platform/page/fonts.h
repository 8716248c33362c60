#pragma once

#include "platform/base/design.h"

#include <QString>

class Element;

// The designed faces in a page: each as a CSS list of families, the device's own first (MS
// Gothic on Windows, Hiragino on an iPad, Noto CJK on ChromeOS and Android, IPA on Linux), then
// the generic family of its kind, and last the face the site brings, cut to the program's
// characters: a browser downloads that one only for a character that no face before it has. The
// fixed-pitch face keeps fixed-pitch faces before the generic monospace, so that the
// blank-padded operands line up in every browser.
QString fontFamilies(const char16_t* face);

// The colour as CSS, "#rrggbb".
QString cssColour(TColor colour);

// Gives the element the font's face, size, weight and colour.
void applyFontStyle(Element& element, const FontStyle& style);
