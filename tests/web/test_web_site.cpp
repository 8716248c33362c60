// The web site's own files, checked without a browser: its icons are the program's bird, and the
// faces the site brings, cut at build time to the characters of the program's sources, hold every
// character the windows and the page's notices show, so that on a device with no Japanese face of
// its own no text comes out as empty boxes.

#include "app_fixture.h"
#include "modal_helpers.h"

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QRawFont>
#include <QSet>
#include <QTest>

using namespace Qt::StringLiterals;

class TestWebSite : public fixture::AppSuite {
    Q_OBJECT

    void setUp() override { Form1->Show(); }

private Q_SLOTS:
    void iconsAreTheBirdEnlarged_data();
    void iconsAreTheBirdEnlarged();
    void cutFacesHoldEveryShownCharacter_data();
    void cutFacesHoldEveryShownCharacter();

private:
    void collect(const QWidget* window);
    QSet<char32_t> shown_;
};

// The web icons are kept in the repository (a web build cannot draw them): scripts/make-icons.sh
// rewrites them after a change to the XPM. A home screen's icon must be opaque (iOS shows
// transparency as black): the bird enlarged in the middle of a white square.
void TestWebSite::iconsAreTheBirdEnlarged_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("factor");
    QTest::newRow("180, an iPad's home screen") << u"icon-180.png"_s << 180 << 5;
    QTest::newRow("192") << u"icon-192.png"_s << 192 << 5;
    QTest::newRow("512") << u"icon-512.png"_s << 512 << 14;
}

void TestWebSite::iconsAreTheBirdEnlarged()
{
    QFETCH(QString, file);
    QFETCH(int, size);
    QFETCH(int, factor);
    const QImage icon =
        QImage(QStringLiteral(ZELVORIN_WEB_DIR) + u"/icons/"_s + file).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(size, size));
    const QImage bird = QImage(u":/icons/zelvorin.xpm"_s).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(bird.size(), QSize(32, 32));
    const int margin = (size - 32 * factor) / 2;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int bx = (x - margin) / factor, by = (y - margin) / factor;
            const bool onBird = x >= margin && y >= margin && bx < 32 && by < 32;
            const QRgb expected =
                onBird && qAlpha(bird.pixel(bx, by)) == 255 ? bird.pixel(bx, by) : 0xFFFFFFFF;
            if (icon.pixel(x, y) != expected)
                QFAIL(qPrintable(
                    u"pixel (%1, %2) is %3, not %4: resources/web/icons/ is older than the XPM"_s.arg(x)
                        .arg(y)
                        .arg(icon.pixel(x, y), 8, 16)
                        .arg(expected, 8, 16)));
        }
    }
}

// Every text of every control of a window, its caption and its hints.
void TestWebSite::collect(const QWidget* window)
{
    QStringList texts{window->windowTitle()};
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        texts << w->toolTip();
        if (const auto* edit = qobject_cast<const QLineEdit*>(w))
            texts << edit->text();
        else if (const auto* button = qobject_cast<const QAbstractButton*>(w))
            texts << button->text();
        else if (const auto* label = qobject_cast<const QLabel*>(w))
            texts << label->text();
        else if (const auto* group = qobject_cast<const QGroupBox*>(w))
            texts << group->title();
    }
    for (const QString& text : std::as_const(texts)) {
        for (char32_t c : text.toUcs4())
            shown_.insert(c);
    }
}

void TestWebSite::cutFacesHoldEveryShownCharacter_data()
{
    QTest::addColumn<QString>("face");
    QTest::newRow("proportional") << u"NotoSansCJKjp.otf"_s;
    QTest::newRow("fixed-pitch") << u"NotoSansMonoCJKjp.otf"_s;
}

void TestWebSite::cutFacesHoldEveryShownCharacter()
{
    QFETCH(QString, face);
    const QRawFont font(QStringLiteral(ZELVORIN_CUT_FONTS_DIR) + u'/' + face, 20);
    QVERIFY(font.isValid());

    // The windows as they start, a drill of each kind to its end, both questions of the number
    // window, and the error report over it.
    shown_.clear();
    collect(Form1);
    for (int kind = 0; kind < 9; ++kind) {
        Form1->RadioGroup1.setItemIndex(kind);
        Form1->Button1.click();
        collect(Form1);
        while (fixture::App::stepTick())
            collect(Form1);
    }
    for (const qint32 mode : {InputModeCount, InputModeSeconds}) {
        InputMode = mode;
        modal::Report report;
        modals.whenUp<TForm2>([&](TForm2* d) {
            collect(d);
            d->Edit2.assignText(u"1.5"_s);
            modals.acceptNextReport(report);
            QTest::keyClick(&d->Edit2, Qt::Key_Return);
            d->Close();
        });
        Form2->ShowModal();
        QVERIFY(report.seen);
        for (char32_t c : (report.title + report.text).toUcs4())
            shown_.insert(c);
    }
    QVERIFY(shown_.contains(U'÷')); // a division was seen
    QVERIFY(shown_.contains(U'ﾀ')); // the half-width katakana of the start prompt
    // The page's own notices around the program: loading, failing, ended, and without JavaScript.
    for (const QString& page : {u"index.html.in"_s, u"app.js.in"_s}) {
        QFile file(QStringLiteral(ZELVORIN_WEB_DIR) + u'/' + page);
        QVERIFY(file.open(QIODevice::ReadOnly));
        for (char32_t c : QString::fromUtf8(file.readAll()).toUcs4()) {
            if (c >= 0x3000)
                shown_.insert(c);
        }
    }
    QVERIFY(shown_.contains(U'ブ')); // "この ブラウザでは うごきません"

    QString missing;
    for (char32_t c : std::as_const(shown_)) {
        if (c >= 0x20 && !font.supportsCharacter(c))
            missing += QString::fromUcs4(&c, 1);
    }
    QCOMPARE(missing, QString());
}

QTEST_MAIN(TestWebSite)
#include "test_web_site.moc"
