#include "platform/widgets/fonts.h"

#include <QPalette>
#include <QStringList>
#include <QWidget>

using namespace Qt::StringLiterals;

void mapFontFaces()
{
    // Each face is asked for by its own name first; these stand in only where it is missing.
    // Windows lists the Japanese faces by their English names unless its language is Japanese,
    // and a Windows without the Japanese supplemental fonts has its own gothic faces; on Linux
    // (and under Wine, which lists the Linux fonts) IPA comes first: its ASCII is fixed-pitch and
    // it is small, then Noto CJK. The fixed-pitch face keeps fixed-pitch stand-ins only.
    QFont::insertSubstitutions(
        QString::fromUtf16(FontFace::FixedGothic),
        {u"MS Gothic"_s, u"BIZ UDGothic"_s, u"IPAGothic"_s, u"Noto Sans Mono CJK JP"_s});
    QFont::insertSubstitutions(QString::fromUtf16(FontFace::ProportionalGothic),
                               {u"MS PGothic"_s, u"Yu Gothic UI"_s, u"Meiryo UI"_s, u"MS UI Gothic"_s,
                                u"IPAPGothic"_s, u"Noto Sans CJK JP"_s});
    QFont::insertSubstitutions(QString::fromUtf16(FontFace::Tahoma),
                               {u"DejaVu Sans"_s, u"IPAPGothic"_s, u"Noto Sans CJK JP"_s});
}

QFont fontFromStyle(const FontStyle& style, qreal scale)
{
    const QString face = QString::fromUtf16(style.face);
    QFont font(face);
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
    palette.setColor(QPalette::WindowText, QColor::fromRgb(style.colour));
    palette.setColor(QPalette::Text, QColor::fromRgb(style.colour));
    palette.setColor(QPalette::ButtonText, QColor::fromRgb(style.colour));
    widget->setPalette(palette);
}
