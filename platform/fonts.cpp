#include "platform/fonts.h"

#include <QPalette>
#include <QStringList>
#include <QWidget>

using namespace Qt::StringLiterals;

void mapFontFaces()
{
    // IPA first: its ASCII is fixed-pitch and it is small; Noto CJK where IPA is missing.
    QFont::insertSubstitutions(QString::fromUtf16(FontFace::FixedGothic),
                               {u"IPAGothic"_s, u"Noto Sans Mono CJK JP"_s});
    QFont::insertSubstitutions(QString::fromUtf16(FontFace::ProportionalGothic),
                               {u"IPAPGothic"_s, u"Noto Sans CJK JP"_s});
    QFont::insertSubstitutions(QString::fromUtf16(FontFace::Tahoma),
                               {u"DejaVu Sans"_s, u"IPAPGothic"_s, u"Noto Sans CJK JP"_s});
}

QFont fontFromStyle(const FontStyle& style, qreal scale)
{
    const QString face = QString::fromUtf16(style.face);
    QFont font(face);
    // The sign of the height is dropped, so -12 and 12 give the same size: at scale 1.5 both
    // become 18 pixels.
    const int height = style.height < 0 ? -style.height : style.height;
    font.setPixelSize(qRound(height * scale));
    font.setBold(style.bold);
    if (face == QStringView(FontFace::FixedGothic))
        font.setStyleHint(QFont::Monospace);
    return font;
}

void applyFontStyle(QWidget* widget, const FontStyle& style)
{
    widget->setFont(fontFromStyle(style));
    QPalette palette = widget->palette();
    // Different widgets draw their text with different palette roles, so the one colour goes into
    // all three.
    palette.setColor(QPalette::WindowText, QColor::fromRgb(style.colour));
    palette.setColor(QPalette::Text, QColor::fromRgb(style.colour));
    palette.setColor(QPalette::ButtonText, QColor::fromRgb(style.colour));
    widget->setPalette(palette);
}
