// What the build installs and what the Debian package holds: the program, the desktop entry, the
// icons at three sizes, the AppStream metadata and the licence, and the package's control fields.
// Needs the whole build done first, as `cmake --install` and cpack take its files.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

const QString buildDir = QStringLiteral(ZELVORIN_BUILD_DIR);
const QString resourcesDir = QStringLiteral(ZELVORIN_RESOURCES_DIR);

const QStringList installedFiles{
    u"bin/zelvorin"_s,
    u"share/applications/org.zelvorin.Zelvorin.desktop"_s,
    u"share/icons/hicolor/32x32/apps/org.zelvorin.Zelvorin.png"_s,
    u"share/icons/hicolor/64x64/apps/org.zelvorin.Zelvorin.png"_s,
    u"share/icons/hicolor/128x128/apps/org.zelvorin.Zelvorin.png"_s,
    u"share/metainfo/org.zelvorin.Zelvorin.metainfo.xml"_s,
    u"share/doc/zelvorin/copyright"_s,
};

// Runs a program to its end and keeps its standard output; false, with the reason in failure,
// if it cannot start or does not succeed.
bool run(const QString& program, const QStringList& arguments, QByteArray* output, QString* failure)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(300000)) {
        *failure = program + u": "_s + process.errorString();
        return false;
    }
    *output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        *failure = program + u" failed:\n"_s + QString::fromLocal8Bit(*output)
                   + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestPackage : public QObject {
    Q_OBJECT

    QTemporaryDir work;
    QString prefix;
    QString deb;
    QMap<QString, QString> debFiles; // path below /usr -> permissions
    QMap<QString, QString> fields;   // of the package's control file

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(work.isValid());
        QByteArray output;
        QString failure;

        prefix = work.filePath(u"prefix"_s);
        QVERIFY2(run(QStringLiteral(ZELVORIN_CMAKE), {u"--install"_s, buildDir, u"--prefix"_s, prefix},
                     &output, &failure),
                 qPrintable(failure));

        // Packed into the temporary folder, so the build directory keeps no trace of the test.
        const QString debDir = work.filePath(u"deb"_s);
        QVERIFY2(run(QStringLiteral(ZELVORIN_CPACK),
                     {u"-G"_s, u"DEB"_s, u"--config"_s, buildDir + u"/CPackConfig.cmake"_s, u"-B"_s, debDir},
                     &output, &failure),
                 qPrintable(failure));
        const QStringList debs = QDir(debDir).entryList({u"*.deb"_s}, QDir::Files);
        QCOMPARE(debs.size(), 1);
        deb = QDir(debDir).filePath(debs[0]);

        QVERIFY2(run(u"dpkg-deb"_s, {u"--contents"_s, deb}, &output, &failure), qPrintable(failure));
        for (const QString& line : QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split(u' ', Qt::SkipEmptyParts);
            if (fields.size() >= 6 && fields[0].startsWith(u'-') && fields[5].startsWith(u"./usr/"))
                debFiles.insert(fields[5].mid(6), fields[0]);
        }

        QVERIFY2(run(u"dpkg-deb"_s, {u"--field"_s, deb}, &output, &failure), qPrintable(failure));
        QString key;
        for (const QString& line : QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(u' ')) {
                fields[key] += u'\n' + line;
                continue;
            }
            const qsizetype colon = line.indexOf(u':');
            key = line.left(colon);
            fields.insert(key, line.mid(colon + 1).trimmed());
        }
    }

    void file_data()
    {
        QTest::addColumn<QString>("path");
        for (const QString& path : installedFiles)
            QTest::newRow(qPrintable(path)) << path;
    }

    void file()
    {
        QFETCH(QString, path);
        const QFileInfo installed(prefix + u'/' + path);
        QVERIFY2(installed.isFile(), "not installed");
        QVERIFY2(debFiles.contains(path), "not in the package");
        const bool program = path.startsWith(u"bin/");
        QCOMPARE(installed.isExecutable(), program);
        QCOMPARE(debFiles[path], program ? u"-rwxr-xr-x"_s : u"-rw-r--r--"_s);
    }

    void packageHoldsNothingElse()
    {
        const QStringList packed = debFiles.keys();
        QCOMPARE(QSet<QString>(packed.begin(), packed.end()),
                 QSet<QString>(installedFiles.begin(), installedFiles.end()));
    }

    void textFilesAreTheSources()
    {
        QCOMPARE(readFile(prefix + u"/share/applications/org.zelvorin.Zelvorin.desktop"_s),
                 readFile(resourcesDir + u"/org.zelvorin.Zelvorin.desktop"_s));
        QCOMPARE(readFile(prefix + u"/share/metainfo/org.zelvorin.Zelvorin.metainfo.xml"_s),
                 readFile(QStringLiteral(ZELVORIN_METAINFO)));
    }

    // The metadata together with the desktop entry it launches, as software centres read them.
    void installedTreeValidates()
    {
        QByteArray output;
        QString failure;
        QVERIFY2(run(u"appstreamcli"_s, {u"validate-tree"_s, u"--no-net"_s, u"--strict"_s, prefix}, &output,
                     &failure),
                 qPrintable(failure));
    }

    void icon_data()
    {
        QTest::addColumn<int>("size");
        QTest::newRow("32") << 32;
        QTest::newRow("64") << 64;
        QTest::newRow("128") << 128;
    }

    // Each size is the 32 x 32 icon with every pixel made a square block: crisp, not smoothed.
    void icon()
    {
        QFETCH(int, size);
        const QString path = u"/share/icons/hicolor/%1x%1/apps/org.zelvorin.Zelvorin.png"_s;
        const QImage image = QImage(prefix + path.arg(size)).convertToFormat(QImage::Format_ARGB32);
        const QImage xpm = QImage(resourcesDir + u"/zelvorin.xpm"_s).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(image.size(), QSize(size, size));
        const int factor = size / 32;
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const QRgb want = xpm.pixel(x / factor, y / factor);
                const QRgb got = image.pixel(x, y);
                const bool same = qAlpha(want) == 0 ? qAlpha(got) == 0 : got == want;
                QVERIFY2(same, qPrintable(u"pixel (%1, %2)"_s.arg(x).arg(y)));
            }
        }
    }

    void controlField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::newRow("Package") << u"Package"_s << u"zelvorin"_s;
        QTest::newRow("Version") << u"Version"_s << u"2.1.2"_s;
        QTest::newRow("Section") << u"Section"_s << u"education"_s;
    }

    void controlField()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QCOMPARE(fields.value(field), value);
    }

    void maintainer()
    {
        static const QRegularExpression nameAndAddress(u"^[^<>]+ <[^<>@ ]+@[^<> ]+>$"_s);
        QVERIFY2(nameAndAddress.match(fields.value(u"Maintainer"_s)).hasMatch(),
                 qPrintable(fields.value(u"Maintainer"_s)));
    }

    void dependency_data()
    {
        // A clause in any of the forms the releases give it.
        QTest::addColumn<QStringList>("forms");
        for (const QString& package :
             {u"libc6"_s, u"libstdc++6"_s, u"libqt6gui6"_s, u"libqt6widgets6"_s, u"libqt6dbus6"_s,
              u"qt6-qpa-plugins"_s, u"fonts-ipafont-gothic | fonts-noto-cjk"_s})
            QTest::newRow(qPrintable(package)) << QStringList{package};
        // Debian 13 renamed it in its move to a 64-bit time_t on every architecture.
        QTest::newRow("libqt6core6") << QStringList{u"libqt6core6"_s, u"libqt6core6t64"_s};
    }

    // Each package, or set of alternatives, is a clause of Depends; versions are left aside.
    void dependency()
    {
        QFETCH(QStringList, forms);
        static const QRegularExpression version(u"\\s*\\([^)]*\\)"_s);
        QStringList clauses;
        for (QString c : fields.value(u"Depends"_s).split(u',', Qt::SkipEmptyParts))
            clauses << c.remove(version).simplified();
        const bool found =
            std::any_of(forms.begin(), forms.end(), [&](const QString& f) { return clauses.contains(f); });
        QVERIFY2(found, qPrintable(fields.value(u"Depends"_s)));
    }
};

QTEST_GUILESS_MAIN(TestPackage)
#include "test_package.moc"
