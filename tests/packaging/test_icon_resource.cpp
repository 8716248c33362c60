// The icon as the program gets it: the resource :/icons/zelvorin.xpm of a target that links only
// zelvorin_resources, its palette and the main features of the drawing.

#include "resources/app_icon.h"

#include <QFile>
#include <QImage>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb kWhite = 0xFFFFFF;
constexpr QRgb kDarkRed = 0x800000;
constexpr QRgb kGrey = 0x808080;
constexpr QRgb kBlack = 0x000000;

bool opaque(const QImage& image, int x, int y)
{
    return image.rect().contains(x, y) && qAlpha(image.pixel(x, y)) == 255;
}

QRgb rgb(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

} // namespace

class TestIconResource : public QObject {
    Q_OBJECT

    QImage icon;

private Q_SLOTS:
    void initTestCase()
    {
        icon = QImage(applicationIconPath());
        QVERIFY2(!icon.isNull(), "the icon resource is missing from a target that links it");
        icon = icon.convertToFormat(QImage::Format_ARGB32);
    }

    void isReadableXpmText()
    {
        QFile file(applicationIconPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readLine().startsWith("/* XPM */"));
        QCOMPARE(QImage(applicationIconPath()).size(), QSize(32, 32));
        QVERIFY(!applicationIcon().isNull());
        QVERIFY(!applicationIcon().pixmap(32, 32).isNull());
    }

    // Every pixel is transparent or exactly a colour of the 16-colour Windows palette, which the
    // .ico stores by index; an in-between shade would have no index.
    void usesOnlyTheWindowsPalette()
    {
        const QSet<QRgb> palette{0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                                 0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                                 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
        QSet<QRgb> used;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                const int alpha = qAlpha(icon.pixel(x, y));
                QVERIFY2(alpha == 0 || alpha == 255, qPrintable(u"(%1, %2)"_s.arg(x).arg(y)));
                if (alpha == 255) {
                    QVERIFY2(palette.contains(rgb(icon, x, y)), qPrintable(u"(%1, %2)"_s.arg(x).arg(y)));
                    used.insert(rgb(icon, x, y));
                }
            }
        }
        QCOMPARE(used, (QSet<QRgb>{kWhite, kDarkRed, kGrey, kBlack}));
    }

    // A dark red outline all round a white bird; only the grey beak and legs stick out of it.
    void outlineIsDarkRed()
    {
        int darkRed = 0, grey = 0;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                if (!opaque(icon, x, y))
                    continue;
                const bool edge = !opaque(icon, x - 1, y) || !opaque(icon, x + 1, y)
                                  || !opaque(icon, x, y - 1) || !opaque(icon, x, y + 1);
                if (!edge)
                    continue;
                const QRgb colour = rgb(icon, x, y);
                QVERIFY2(colour == kDarkRed || colour == kGrey,
                         qPrintable(u"white or black at the edge (%1, %2)"_s.arg(x).arg(y)));
                (colour == kDarkRed ? darkRed : grey) += 1;
            }
        }
        QVERIFY2(darkRed > 3 * grey, qPrintable(u"%1 dark red, %2 grey"_s.arg(darkRed).arg(grey)));
    }

    // The bird faces left: the beak is the leftmost part, the eye sits in the head on the left
    // half above the middle, the legs are at the bottom.
    void facesLeft()
    {
        int leftmost = icon.width();
        QRgb leftmostColour = 0;
        int eyeLeft = icon.width(), eyeRight = -1, eyeTop = icon.height(), eyeBottom = -1;
        int lowestGrey = -1;
        for (int y = 0; y < icon.height(); ++y) {
            for (int x = 0; x < icon.width(); ++x) {
                if (!opaque(icon, x, y))
                    continue;
                if (x < leftmost) {
                    leftmost = x;
                    leftmostColour = rgb(icon, x, y);
                }
                if (rgb(icon, x, y) == kBlack) {
                    eyeLeft = std::min(eyeLeft, x);
                    eyeRight = std::max(eyeRight, x);
                    eyeTop = std::min(eyeTop, y);
                    eyeBottom = std::max(eyeBottom, y);
                }
                if (rgb(icon, x, y) == kGrey)
                    lowestGrey = std::max(lowestGrey, y);
            }
        }
        QCOMPARE(leftmostColour, kGrey);
        QVERIFY(eyeRight >= eyeLeft);
        QVERIFY(eyeRight < icon.width() / 2 && eyeLeft > leftmost);
        QVERIFY(eyeBottom < icon.height() / 2);
        QVERIFY(eyeRight - eyeLeft <= 4 && eyeBottom - eyeTop <= 4);
        QVERIFY(lowestGrey > icon.height() * 3 / 4);
    }
};

QTEST_MAIN(TestIconResource)
#include "test_icon_resource.moc"
