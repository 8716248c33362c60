#include "platform/page/fonts.h"

#include "platform/page/element.h"

using namespace Qt::StringLiterals;

namespace {

// What stands in for each designed face, in order. The faces the site brings are declared in its
// style sheet (zelvorin.css): "Zelvorin Mono" and "Zelvorin Gothic".
constexpr QLatin1StringView kJapaneseGothic("\"Hiragino Sans\", \"Hiragino Kaku Gothic ProN\", \"Noto Sans "
                                            "CJK JP\", \"Noto Sans JP\", \"Yu Gothic UI\", "
                                            "\"Yu Gothic\", Meiryo, \"IPAPGothic\"");

} // namespace

QString fontFamilies(const char16_t* face)
{
    const QStringView designed(face);
    if (designed == QStringView(FontFace::FixedGothic)) {
        return u"\"ＭＳ ゴシック\", \"MS Gothic\", \"Noto Sans Mono CJK JP\", \"BIZ UDGothic\", "
               u"\"IPAGothic\", "
               u"ui-monospace, Menlo, Consolas, \"DejaVu Sans Mono\", monospace, "_s
               + kJapaneseGothic + u", \"Zelvorin Mono\""_s;
    }
    if (designed == QStringView(FontFace::ProportionalGothic)) {
        return u"\"ＭＳ Ｐゴシック\", \"MS PGothic\", "_s + kJapaneseGothic
               + u", \"Meiryo UI\", \"MS UI Gothic\", sans-serif, \"Zelvorin Gothic\""_s;
    }
    return u"Tahoma, \"DejaVu Sans\", Verdana, "_s + kJapaneseGothic + u", sans-serif, \"Zelvorin Gothic\""_s;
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
