// The Windows application manifest, element by element: Windows ignores a misspelt value or a
// setting in the wrong namespace without a word, so nothing short of a full comparison shows it.

#include <QFile>
#include <QList>
#include <QStringList>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Namespace URIs are compared as plain strings and are never fetched, so a single differing
// character counts as another namespace, including in the two that look like web addresses.
const QString asmV1 = u"urn:schemas-microsoft-com:asm.v1"_s;
const QString asmV3 = u"urn:schemas-microsoft-com:asm.v3"_s;
const QString compatibility = u"urn:schemas-microsoft-com:compatibility.v1"_s;
const QString windowsSettings = u"http://schemas.microsoft.com/SMI/2005/WindowsSettings"_s;
const QString windowsSettings2016 = u"http://schemas.microsoft.com/SMI/2016/WindowsSettings"_s;

// Holds either a row of the expected table or an element read from the file. Only the table fills
// in tag, so element() leaves it out of the comparison.
struct Element {
    QString tag;        // the row's name in the table
    QString path;       // local names from the root, joined by '/'
    QString ns;         // namespace URI
    QString attributes; // "name=value" pairs sorted by name, joined by ' '
    QString text;       // trimmed character data
};

// The whole manifest in document order.
const QList<Element>& expected()
{
    // clang-format off
    static const QList<Element> elements{
        {u"assembly"_s, u"assembly"_s, asmV1, u"manifestVersion=1.0"_s, {}},
        {u"dependency"_s, u"assembly/dependency"_s, asmV1, {}, {}},
        {u"dependentAssembly"_s, u"assembly/dependency/dependentAssembly"_s, asmV1, {}, {}},
        {u"common controls 6"_s, u"assembly/dependency/dependentAssembly/assemblyIdentity"_s, asmV1,
         u"language=* name=Microsoft.Windows.Common-Controls processorArchitecture=* "
         u"publicKeyToken=6595b64144ccf1df type=win32 version=6.0.0.0"_s,
         {}},
        {u"trustInfo"_s, u"assembly/trustInfo"_s, asmV3, {}, {}},
        {u"security"_s, u"assembly/trustInfo/security"_s, asmV3, {}, {}},
        {u"requestedPrivileges"_s, u"assembly/trustInfo/security/requestedPrivileges"_s, asmV3, {},
         {}},
        {u"asInvoker"_s,
         u"assembly/trustInfo/security/requestedPrivileges/requestedExecutionLevel"_s, asmV3,
         u"level=asInvoker uiAccess=false"_s, {}},
        {u"application"_s, u"assembly/application"_s, asmV3, {}, {}},
        {u"windowsSettings"_s, u"assembly/application/windowsSettings"_s, asmV3, {}, {}},
        {u"per-monitor dpiAware"_s, u"assembly/application/windowsSettings/dpiAware"_s,
         windowsSettings, {}, u"True/PM"_s},
        // Windows 10 takes this one: per-monitor v2, which also scales the frame of a window.
        {u"per-monitor v2 dpiAwareness"_s, u"assembly/application/windowsSettings/dpiAwareness"_s,
         windowsSettings2016, {}, u"PerMonitorV2"_s},
        {u"compatibility"_s, u"assembly/compatibility"_s, compatibility, {}, {}},
        {u"compatibility application"_s, u"assembly/compatibility/application"_s, compatibility,
         {}, {}},
        {u"Vista"_s, u"assembly/compatibility/application/supportedOS"_s, compatibility,
         u"Id={e2011457-1546-43c5-a5fe-008deee3d3f0}"_s, {}},
        {u"7"_s, u"assembly/compatibility/application/supportedOS"_s, compatibility,
         u"Id={35138b9a-5d96-4fbd-8e2d-a2440225f93a}"_s, {}},
        {u"8"_s, u"assembly/compatibility/application/supportedOS"_s, compatibility,
         u"Id={4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}"_s, {}},
        {u"8.1"_s, u"assembly/compatibility/application/supportedOS"_s, compatibility,
         u"Id={1f676c76-80e1-4239-95bb-83d0f6d0da78}"_s, {}},
        {u"10"_s, u"assembly/compatibility/application/supportedOS"_s, compatibility,
         u"Id={8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"_s, {}},
    };
    // clang-format on
    return elements;
}

// The path is joined to the macro by literal concatenation at compile time, so
// ZELVORIN_RESOURCES_DIR has to expand to a string literal.
QString manifestPath()
{
    return QStringLiteral(ZELVORIN_RESOURCES_DIR "/zelvorin.manifest");
}

} // namespace

// initTestCase() parses the manifest once, and the other tests only read what it stored. If it
// fails, Qt Test skips them, so they do not run on a half-read list.
class TestWindowsManifest : public QObject {
    Q_OBJECT

    QList<Element> elements;
    QString version, encoding;
    bool standalone = false;

private Q_SLOTS:
    void initTestCase()
    {
        QFile file(manifestPath());
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
        QXmlStreamReader xml(&file);
        QStringList path;
        // Grows and shrinks together with path. It keeps indexes because appending to elements can
        // move its storage, which would leave pointers dangling.
        QList<qsizetype> open; // index in elements of each open element
        // atEnd() also turns true on a parse error, so malformed XML ends the loop too; the
        // hasError() check after it tells the two apart.
        while (!xml.atEnd()) {
            switch (xml.readNext()) {
            case QXmlStreamReader::StartDocument:
                version = xml.documentVersion().toString();
                encoding = xml.documentEncoding().toString();
                standalone = xml.isStandaloneDocument();
                break;
            case QXmlStreamReader::StartElement: {
                path << xml.name().toString();
                QStringList attributes;
                // The reader leaves xmlns declarations out of attributes(), so a namespace shows
                // up only through namespaceUri().
                for (const QXmlStreamAttribute& a : xml.attributes())
                    attributes << a.qualifiedName().toString() + u'=' + a.value().toString();
                // Attribute order means nothing in XML. Sorting lets uiAccess="false"
                // level="asInvoker" still match the table's "level=asInvoker uiAccess=false".
                std::sort(attributes.begin(), attributes.end());
                // Appended at the start tag, so a parent comes before its children, as in the
                // table. The text is still empty here and is filled in by later Characters tokens.
                elements.append(
                    {{}, path.join(u'/'), xml.namespaceUri().toString(), attributes.join(u' '), {}});
                open << elements.size() - 1;
                break;
            }
            case QXmlStreamReader::Characters:
                // Text goes to the innermost open element. Each piece is trimmed by itself, so the
                // indentation between child elements adds nothing and a container's text stays
                // empty. The check keeps last() off an empty list outside the root.
                if (!open.isEmpty())
                    elements[open.last()].text += xml.text().trimmed();
                break;
            case QXmlStreamReader::EndElement:
                path.removeLast();
                open.removeLast();
                break;
            default:
                break;
            }
        }
        QVERIFY2(!xml.hasError(), qPrintable(u"line %1: %2"_s.arg(xml.lineNumber()).arg(xml.errorString())));
    }

    void declaration()
    {
        QCOMPARE(version, u"1.0"_s);
        QCOMPARE(encoding, u"UTF-8"_s);
        // True only if the declaration says standalone="yes"; leaving it out reads as false.
        QVERIFY(standalone);
    }

    void element_data()
    {
        // The column type must be the exact type of both the loop variable and the QFETCH, as Qt
        // Test does not convert between integer types.
        QTest::addColumn<qsizetype>("index");
        for (qsizetype i = 0; i < expected().size(); ++i)
            QTest::newRow(qPrintable(expected()[i].tag)) << i;
    }

    // Each element in its place in document order, which also fixes the order of supportedOS.
    void element()
    {
        QFETCH(qsizetype, index);
        const Element& want = expected()[index];
        // Comparison is by position, so one missing element also fails the rows after it. Without
        // the Vista entry, 18 elements remain: row "Vista" meets the Id of "7", and row "10", at
        // index 18, ends here.
        QVERIFY2(index < elements.size(), "the manifest ends early");
        const Element& got = elements[index];
        QCOMPARE(got.path, want.path);
        QCOMPARE(got.ns, want.ns);
        QCOMPARE(got.attributes, want.attributes);
        QCOMPARE(got.text, want.text);
    }

    void nothingElse()
    {
        // element() never looks past the table's length, so surplus elements are caught here. An
        // extra one in the middle pushes the rest down, so the path printed is that of the last
        // element, not of the one inserted.
        for (qsizetype i = expected().size(); i < elements.size(); ++i)
            qWarning("unexpected element %s", qPrintable(elements[i].path));
        QCOMPARE(elements.size(), expected().size());
    }
};

QTEST_GUILESS_MAIN(TestWindowsManifest)
#include "test_windows_manifest.moc"
