#include "platform/page/fonts.h"

#include "platform/page/element.h"

using namespace Qt::StringLiterals;

QString fontFamilies(const char16_t* face)
{
    // "Zelvorin Mono" and "Zelvorin Gothic" are the site's (zelvorin.css.in): the device's own
    // Japanese faces by their names, else the faces the site brings, for Japanese characters only.
    // They come before any Latin face: a browser may take a Latin face that it has for the whole
    // text and draw the Japanese characters as empty boxes rather than look past it.
    const QStringView designed(face);
    if (designed == QStringView(FontFace::FixedGothic))
        return u"\"ＭＳ ゴシック\", \"MS Gothic\", \"Zelvorin Mono\", ui-monospace, Menlo, Consolas, "
               u"\"DejaVu Sans Mono\", monospace"_s;
    if (designed == QStringView(FontFace::ProportionalGothic))
        return u"\"ＭＳ Ｐゴシック\", \"MS PGothic\", \"Zelvorin Gothic\", sans-serif"_s;
    return u"\"Zelvorin Gothic\", Tahoma, \"DejaVu Sans\", Verdana, sans-serif"_s;
}

QString cssColour(TColor colour)
{
    return u"#"_s + QString::number(colour & 0xFFFFFF, 16).rightJustified(6, u'0');
}

void applyFontStyle(Element& element, const FontStyle& style)
{
    element.setStyle("font-family", fontFamilies(style.face));
    element.setStyle("font-size", page::px(style.height < 0 ? -style.height : style.height));
    element.setStyle("font-weight", style.bold ? u"bold"_s : u"normal"_s);
    element.setStyle("color", cssColour(style.colour));
}
