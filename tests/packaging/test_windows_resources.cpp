// The resources of zelvorin.exe: the icon, the manifest and the version numbers Explorer shows.
// A Windows build reads them from the built program as Windows does, through the system's
// resource functions; elsewhere the build compiles zelvorin.rc with the MinGW resource compiler
// as a Windows build would, and this reads the .res file. Also checks that the committed
// zelvorin.ico is still the XPM icon.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMap>
#include <QTest>
#include <QtEndian>

#ifdef Q_OS_WIN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

using namespace Qt::StringLiterals;

namespace {

const QString resourcesDir = QStringLiteral(ZELVORIN_RESOURCES_DIR);

constexpr quint32 kWindowsPalette[16] = {
    0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
    0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF,
};

quint16 u16(const QByteArray& data, qsizetype at)
{
    return qFromLittleEndian<quint16>(data.constData() + at);
}

quint32 u32(const QByteArray& data, qsizetype at)
{
    return qFromLittleEndian<quint32>(data.constData() + at);
}

qsizetype align4(qsizetype at)
{
    return (at + 3) & ~qsizetype(3);
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A NUL-terminated UTF-16 string starting at `at`; moves `at` past the terminator.
QString utf16z(const QByteArray& data, qsizetype& at)
{
    QString text;
    while (at + 1 < data.size()) {
        const quint16 c = u16(data, at);
        at += 2;
        if (c == 0)
            break;
        text += QChar(c);
    }
    return text;
}

struct Resource {
    QString type, name;
    quint16 language = 0;
    QByteArray data;
};

#ifndef Q_OS_WIN

// A resource type or name in a .res header: "#n" for a number, else the name.
QString typeOrName(const QByteArray& data, qsizetype& at)
{
    if (u16(data, at) == 0xFFFF) {
        const QString id = u"#%1"_s.arg(u16(data, at + 2));
        at += 4;
        return id;
    }
    return utf16z(data, at);
}

// The entries of a 32-bit .res file, without the empty entry that opens it.
QList<Resource> parseRes(const QByteArray& res)
{
    QList<Resource> resources;
    qsizetype at = 0;
    while (at + 32 <= res.size()) {
        const quint32 dataSize = u32(res, at);
        const quint32 headerSize = u32(res, at + 4);
        qsizetype field = at + 8;
        Resource r;
        r.type = typeOrName(res, field);
        r.name = typeOrName(res, field);
        field = align4(field);
        r.language = u16(res, field + 6);
        r.data = res.mid(at + headerSize, dataSize);
        if (!(r.type == u"#0" && dataSize == 0))
            resources << r;
        at = align4(at + headerSize + dataSize);
    }
    return resources;
}

#else

// A resource type or name as the system gives it: "#n" for a number, else the name.
QString typeOrName(LPCWSTR id)
{
    if (IS_INTRESOURCE(id))
        return u"#%1"_s.arg(reinterpret_cast<quintptr>(id));
    return QString::fromWCharArray(id);
}

// The walk over a program's resources: types, their names, the names' languages.
struct ResourceWalk {
    HMODULE module;
    QList<Resource>* resources;
    LPCWSTR type = nullptr;
    LPCWSTR name = nullptr;
};

BOOL CALLBACK onLanguage(HMODULE, LPCWSTR, LPCWSTR, WORD language, LONG_PTR param)
{
    auto* walk = reinterpret_cast<ResourceWalk*>(param);
    const HRSRC found = FindResourceExW(walk->module, walk->type, walk->name, language);
    const auto* data = static_cast<const char*>(LockResource(LoadResource(walk->module, found)));
    walk->resources->append({typeOrName(walk->type), typeOrName(walk->name), language,
                             QByteArray(data, SizeofResource(walk->module, found))});
    return TRUE;
}

BOOL CALLBACK onName(HMODULE module, LPCWSTR type, LPWSTR name, LONG_PTR param)
{
    auto* walk = reinterpret_cast<ResourceWalk*>(param);
    walk->type = type;
    walk->name = name;
    return EnumResourceLanguagesW(module, type, name, onLanguage, param);
}

BOOL CALLBACK onType(HMODULE module, LPWSTR type, LONG_PTR param)
{
    return EnumResourceNamesW(module, type, onName, param);
}

// Every resource of a program, as Windows finds it in the file.
QList<Resource> programResources(const QString& path)
{
    QList<Resource> resources;
    const HMODULE module = LoadLibraryExW(reinterpret_cast<LPCWSTR>(path.utf16()), nullptr,
                                          LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module)
        return resources;
    ResourceWalk walk{module, &resources};
    EnumResourceTypesW(module, onType, reinterpret_cast<LONG_PTR>(&walk));
    FreeLibrary(module);
    return resources;
}

#endif

// One node of a VERSIONINFO tree: a key, its value and its children.
struct VersionNode {
    QString key;
    QByteArray value;
    bool text = false;
    QList<VersionNode> children;

    const VersionNode* child(const QString& name) const
    {
        for (const VersionNode& c : children) {
            if (c.key == name)
                return &c;
        }
        return nullptr;
    }

    QString textValue() const
    {
        const QString all =
            QString::fromUtf16(reinterpret_cast<const char16_t*>(value.constData()), value.size() / 2);
        return all.left(all.indexOf(QChar(0)));
    }
};

VersionNode parseVersionNode(const QByteArray& data, qsizetype start)
{
    VersionNode node;
    const quint16 length = u16(data, start);
    const quint16 valueLength = u16(data, start + 2);
    node.text = u16(data, start + 4) == 1;
    qsizetype at = start + 6;
    node.key = utf16z(data, at);
    at = align4(at);
    const qsizetype valueBytes = node.text ? valueLength * 2 : valueLength;
    node.value = data.mid(at, valueBytes);
    if (node.text)
        node.value.append(2, '\0');
    at = align4(at + valueBytes);
    const qsizetype end = qMin<qsizetype>(start + length, data.size());
    while (at + 6 <= end) {
        const quint16 childLength = u16(data, at);
        if (childLength == 0)
            break;
        node.children << parseVersionNode(data, at);
        at = align4(at + childLength);
    }
    return node;
}

} // namespace

class TestWindowsResources : public QObject {
    Q_OBJECT

    QList<Resource> resources;
    VersionNode version;
    quint32 fixed[13] = {};

    const Resource* find(const QString& type, const QString& name) const
    {
        for (const Resource& r : resources) {
            if (r.type == type && r.name == name)
                return &r;
        }
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
#ifdef Q_OS_WIN
        resources = programResources(QDir::toNativeSeparators(QStringLiteral(ZELVORIN_PROGRAM)));
        QVERIFY2(!resources.isEmpty(), ZELVORIN_PROGRAM);
#else
        const QByteArray res = readFile(QStringLiteral(ZELVORIN_RES_FILE));
        QVERIFY2(!res.isEmpty(), ZELVORIN_RES_FILE);
        resources = parseRes(res);
#endif
        if (const Resource* r = find(u"#16"_s, u"#1"_s)) {
            version = parseVersionNode(r->data, 0);
            if (version.value.size() >= 52) {
                for (int i = 0; i < 13; ++i)
                    fixed[i] = u32(version.value, i * 4);
            }
        }
    }

    void resource_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("name");
        QTest::newRow("icon image") << u"#3"_s << u"#1"_s;
        QTest::newRow("MAINICON") << u"#14"_s << u"MAINICON"_s;
        QTest::newRow("manifest") << u"#24"_s << u"#1"_s;
        QTest::newRow("version") << u"#16"_s << u"#1"_s;
    }

    void resource()
    {
        QFETCH(QString, type);
        QFETCH(QString, name);
        const Resource* r = find(type, name);
        QVERIFY2(r, "missing");
        QCOMPARE(r->language, quint16(1033));
        QVERIFY(!r->data.isEmpty());
    }

    void nothingElse()
    {
        QCOMPARE(resources.size(), 4);
    }

    void manifestIsTheFile()
    {
        const Resource* r = find(u"#24"_s, u"#1"_s);
        QVERIFY(r);
        QCOMPARE(r->data, readFile(resourcesDir + u"/zelvorin.manifest"_s));
    }

    // MAINICON names one 32 x 32, 16-colour image: the bitmap of zelvorin.ico.
    void iconIsTheIcoFile()
    {
        const Resource* group = find(u"#14"_s, u"MAINICON"_s);
        QVERIFY(group);
        QCOMPARE(group->data.size(), 6 + 14);
        QCOMPARE(u16(group->data, 4), quint16(1));
        QCOMPARE(quint8(group->data[6]), quint8(32));
        QCOMPARE(quint8(group->data[7]), quint8(32));
        QCOMPARE(quint8(group->data[8]), quint8(16));
        QCOMPARE(u16(group->data, 12), quint16(4));
        const quint16 id = u16(group->data, 18);
        const Resource* image = find(u"#3"_s, u"#%1"_s.arg(id));
        QVERIFY(image);
        const QByteArray ico = readFile(resourcesDir + u"/zelvorin.ico"_s);
        QVERIFY(ico.size() > 22);
        QCOMPARE(image->data, ico.mid(u32(ico, 18)));
    }

    void fixedInfo_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<quint32>("value");
        QTest::newRow("signature") << 0 << 0xFEEF04BDu;
        QTest::newRow("FILEVERSION 2,1") << 2 << 0x00020001u;
        QTest::newRow("FILEVERSION 2,0") << 3 << 0x00020000u;
        QTest::newRow("PRODUCTVERSION 1,0") << 4 << 0x00010000u;
        QTest::newRow("PRODUCTVERSION 0,0") << 5 << 0u;
        QTest::newRow("FILEFLAGSMASK") << 6 << 0x3Fu;
        QTest::newRow("FILEFLAGS") << 7 << 0u;
        QTest::newRow("FILEOS VOS__WINDOWS32") << 8 << 4u;
        QTest::newRow("FILETYPE VFT_APP") << 9 << 1u;
        QTest::newRow("FILESUBTYPE") << 10 << 0u;
        QTest::newRow("file date high") << 11 << 0u;
        QTest::newRow("file date low") << 12 << 0u;
    }

    void fixedInfo()
    {
        QFETCH(int, field);
        QFETCH(quint32, value);
        QCOMPARE(version.key, u"VS_VERSION_INFO"_s);
        QCOMPARE(version.value.size(), 52);
        QCOMPARE(fixed[field], value);
    }

    // Exactly the two version strings, in the U.S. English, code page 1252 table.
    void strings()
    {
        const VersionNode* info = version.child(u"StringFileInfo"_s);
        QVERIFY(info);
        QCOMPARE(info->children.size(), 1);
        QCOMPARE(info->children[0].key, u"040904E4"_s);
        QMap<QString, QString> values;
        for (const VersionNode& value : info->children[0].children)
            values.insert(value.key, value.textValue());
        const QMap<QString, QString> want{{u"FileVersion"_s, u"2.1.2.0"_s},
                                          {u"ProductVersion"_s, u"1.0.0.0"_s}};
        QCOMPARE(values, want);
        QCOMPARE(info->children[0].children.size(), 2);
    }

    void translation()
    {
        const VersionNode* var = version.child(u"VarFileInfo"_s);
        QVERIFY(var);
        const VersionNode* translation = var->child(u"Translation"_s);
        QVERIFY(translation);
        QCOMPARE(translation->value, QByteArray::fromHex("0904e404"));
        QCOMPARE(version.children.size(), 2);
    }

    // zelvorin.ico is committed for Windows builds; this fails once the XPM changes without it
    // (scripts/make-icons.sh rewrites it). Decoded by Qt's own ICO reader, not by our writer.
    void icoIsTheXpm()
    {
        const QByteArray ico = readFile(resourcesDir + u"/zelvorin.ico"_s);
        QVERIFY(ico.size() >= 22 + 40 + 64);
        QCOMPARE(u16(ico, 2), quint16(1)); // an icon
        QCOMPARE(u16(ico, 4), quint16(1)); // one image
        const qsizetype bitmap = u32(ico, 18);
        QCOMPARE(u32(ico, bitmap + 4), 32u);         // width
        QCOMPARE(u32(ico, bitmap + 8), 64u);         // colour bitmap and mask
        QCOMPARE(u16(ico, bitmap + 14), quint16(4)); // bits per pixel
        for (int i = 0; i < 16; ++i) {
            // RGBQUAD: blue, green, red, zero; read little-endian that is 0x00RRGGBB.
            QCOMPARE(u32(ico, bitmap + 40 + 4 * i), kWindowsPalette[i]);
        }

        const QImage fromIco = QImage::fromData(ico, "ICO").convertToFormat(QImage::Format_ARGB32);
        const QImage xpm = QImage(resourcesDir + u"/zelvorin.xpm"_s).convertToFormat(QImage::Format_ARGB32);
        QVERIFY(!fromIco.isNull());
        QCOMPARE(fromIco.size(), QSize(32, 32));
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const QRgb want = xpm.pixel(x, y);
                const QRgb got = fromIco.pixel(x, y);
                const bool same = qAlpha(want) == 0 ? qAlpha(got) == 0 : got == want;
                QVERIFY2(same, qPrintable(u"pixel (%1, %2)"_s.arg(x).arg(y)));
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestWindowsResources)
#include "test_windows_resources.moc"
