#include "platform/fonts.h"

#include <QPalette>
#include <QStringList>
#include <QWidget>

using namespace Qt::StringLiterals;

void mapFontFaces()
{
    // IPA first: its ASCII is fixed-pitch and it is small; Noto CJK where IPA is missing.
    QFont::insertSubstitutions(FontFace::FixedGothic, {u"IPAGothic"_s, u"Noto Sans Mono CJK JP"_s});
    QFont::insertSubstitutions(FontFace::ProportionalGothic, {u"IPAPGothic"_s, u"Noto Sans CJK JP"_s});
    QFont::insertSubstitutions(FontFace::Tahoma, {u"DejaVu Sans"_s, u"IPAPGothic"_s, u"Noto Sans CJK JP"_s});
}

QFont fontFromSpec(const FontSpec& spec)
{
    QFont font(QString::fromUtf16(spec.face));
    font.setPixelSize(spec.height < 0 ? -spec.height : spec.height);
    font.setBold(spec.bold);
    if (QString::fromUtf16(spec.face) == FontFace::FixedGothic)
        font.setStyleHint(QFont::Monospace);
    return font;
}

void applyFontSpec(QWidget* widget, const FontSpec& spec)
{
    widget->setFont(fontFromSpec(spec));
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(spec.colour));
    palette.setColor(QPalette::Text, QColor::fromRgb(spec.colour));
    palette.setColor(QPalette::ButtonText, QColor::fromRgb(spec.colour));
    widget->setPalette(palette);
}
