#pragma once

#include "platform/base/design.h"

#include <QString>

class Element;

// The designed faces in a page: each as a CSS list of families, the device's own first (MS
// Gothic on Windows, Hiragino on an iPad, Noto CJK on ChromeOS and Android, IPA on Linux), and the
// face the site brings, cut to the program's characters, where the device has none of them. The
// fixed-pitch face takes its digits and blanks from fixed-pitch faces only, so that the
// blank-padded operands line up in every browser.
QString fontFamilies(const char16_t* face);

// The colour as CSS, "#rrggbb".
QString cssColour(TColor colour);

// Gives the element the font's face, size, weight and colour.
void applyFontStyle(Element& element, const FontStyle& style);
