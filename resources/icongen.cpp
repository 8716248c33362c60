// Build-time helper: turns the XPM icon into the other forms the program ships.
//
//   zelvorin_icongen png ICON.xpm FACTOR OUT.png   whole-number enlargement, nearest neighbour
//   zelvorin_icongen ico ICON.xpm OUT.ico          one 32 x 32 image, 4 bits per pixel
//   zelvorin_icongen tile ICON.xpm FACTOR SIZE OUT.png
//                                                  an opaque SIZE x SIZE square, white, with the
//                                                  icon enlarged by FACTOR in its middle: a home
//                                                  screen's icon, which must have no transparency
//
// The ICO uses the fixed 16-colour Windows palette, so the icon looks the same at every colour
// depth; a pixel of any other colour is refused rather than approximated.

#include <QByteArray>
#include <QColor>
#include <QDataStream>
#include <QImage>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <cstdlib>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb windowsPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

[[noreturn]] void fail(const QString& message)
{
    QTextStream(stderr) << "zelvorin_icongen: " << message << Qt::endl;
    std::exit(1);
}

QImage loadIcon(const QString& path)
{
    QImage image(path);
    if (image.isNull())
        fail(u"cannot read %1"_s.arg(path));
    return image.convertToFormat(QImage::Format_ARGB32);
}

void save(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        fail(u"cannot write %1"_s.arg(path));
}

int paletteIndex(QRgb pixel, int x, int y)
{
    for (int i = 0; i < 16; ++i) {
        if ((pixel & 0xFFFFFF) == windowsPalette[i])
            return i;
    }
    fail(u"pixel (%1, %2) is %3, not a colour of the 16-colour palette"_s.arg(x).arg(y).arg(
        QColor(pixel).name()));
}

// An .ico file holding one device-independent bitmap: the colour (XOR) bitmap with its palette,
// then the 1-bit transparency (AND) mask, both stored bottom row first.
QByteArray icoFile(const QImage& image)
{
    const int width = image.width();
    const int height = image.height();
    if (width != 32 || height != 32)
        fail(u"the icon is %1 x %2 pixels, not 32 x 32"_s.arg(width).arg(height));

    const int colourRow = width / 2;          // two pixels a byte; 16 bytes is already 4-aligned
    const int maskRow = (width / 8 + 3) & ~3; // rows of the mask are padded to 4 bytes
    const quint32 bitmapSize = 40 + 16 * 4 + colourRow * height + maskRow * height;

    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);

    // Directory: one icon.
    out << quint16(0) << quint16(1) << quint16(1);
    out << quint8(width) << quint8(height) << quint8(16) << quint8(0) << quint16(1) << quint16(4)
        << bitmapSize << quint32(6 + 16);

    // BITMAPINFOHEADER; the height counts the colour bitmap and the mask together.
    out << quint32(40) << qint32(width) << qint32(height * 2) << quint16(1) << quint16(4) << quint32(0)
        << quint32(colourRow * height + maskRow * height) << qint32(0) << qint32(0) << quint32(16)
        << quint32(0);
    for (QRgb colour : windowsPalette)
        out << quint8(qBlue(colour)) << quint8(qGreen(colour)) << quint8(qRed(colour)) << quint8(0);

    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; x += 2) {
            auto index = [&](int px) {
                const QRgb pixel = image.pixel(px, y);
                return qAlpha(pixel) < 128 ? 0 : paletteIndex(pixel, px, y);
            };
            out << quint8((index(x) << 4) | index(x + 1));
        }
    }
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(maskRow, '\0');
        for (int x = 0; x < width; ++x) {
            if (qAlpha(image.pixel(x, y)) < 128)
                row[x / 8] = char(row[x / 8] | (0x80 >> (x % 8)));
        }
        out.writeRawData(row.constData(), int(row.size()));
    }
    return bytes;
}

} // namespace

int main(int argc, char** argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);

    if (args.size() == 4 && args[0] == u"png") {
        bool ok = false;
        const int factor = args[2].toInt(&ok);
        if (!ok || factor < 1)
            fail(u"the factor must be a whole number of at least 1"_s);
        const QImage image = loadIcon(args[1]);
        const QImage large =
            image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        if (!large.save(args[3], "PNG"))
            fail(u"cannot write %1"_s.arg(args[3]));
        return 0;
    }
    if (args.size() == 5 && args[0] == u"tile") {
        bool factorOk = false, sizeOk = false;
        const int factor = args[2].toInt(&factorOk);
        const int size = args[3].toInt(&sizeOk);
        const QImage image = loadIcon(args[1]);
        if (!factorOk || !sizeOk || factor < 1 || size < image.width() * factor
            || size < image.height() * factor)
            fail(u"the factor must be a whole number of at least 1, and the size hold the enlarged icon"_s);
        QImage tile(size, size, QImage::Format_RGB32);
        tile.fill(Qt::white);
        const QImage large =
            image.scaled(image.size() * factor, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        const int left = (size - large.width()) / 2;
        const int top = (size - large.height()) / 2;
        for (int y = 0; y < large.height(); ++y) {
            for (int x = 0; x < large.width(); ++x) {
                const QRgb pixel = large.pixel(x, y);
                if (qAlpha(pixel) >= 128)
                    tile.setPixel(left + x, top + y, pixel);
            }
        }
        if (!tile.convertToFormat(QImage::Format_Indexed8).save(args[4], "PNG"))
            fail(u"cannot write %1"_s.arg(args[4]));
        return 0;
    }
    if (args.size() == 3 && args[0] == u"ico") {
        save(args[2], icoFile(loadIcon(args[1])));
        return 0;
    }
    fail(u"usage: zelvorin_icongen png ICON.xpm FACTOR OUT.png | ico ICON.xpm OUT.ico"
         u" | tile ICON.xpm FACTOR SIZE OUT.png"_s);
}
