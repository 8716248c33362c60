// Keeping the screen on during a drill, against a stand-in screen-saver service on a private
// session bus: at most one inhibition however the calls cross the service's answers, a release
// that reaches the service even when the process ends right after, and nothing at all where
// there is no service or no bus.

#include "platform/screen_saver.h"
#include "tests/fake_screen_saver.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <sys/resource.h>

using namespace Qt::StringLiterals;
using State = ScreenSaverInhibitor::State;

namespace {

QString stateName(State state)
{
    return QString::fromLatin1(QMetaEnum::fromType<State>().valueToKey(int(state)));
}

// The child process: a program's last moments, ended with _Exit right after the inhibitor is
// gone or the application has quit, so that nothing still queued can slip out later; or a program on a machine without a
// session bus, ended normally. It prints the states it went through.
int runChild(const QString& scenario)
{
    auto inhibitor = std::make_unique<ScreenSaverInhibitor>();
    QStringList states;
    if (scenario == u"no-bus") {
        inhibitor->inhibit(u"drill"_s);
        states << stateName(inhibitor->state());
        inhibitor->release();
        states << stateName(inhibitor->state());
        inhibitor->inhibit(u"drill"_s);
        states << stateName(inhibitor->state());
        inhibitor.reset();
        // Autolaunching a bus runs a helper and waits for it; a waited-for child leaves its
        // peak memory use here, whether it managed to start a bus or not.
        rusage children{};
        getrusage(RUSAGE_CHILDREN, &children);
        states << (children.ru_maxrss == 0 ? u"started-nothing"_s : u"started-a-process"_s);
        std::printf("%s\n", qPrintable(states.join(u' ')));
        return 0;
    }
    inhibitor->inhibit(u"drill"_s);
    if (scenario != u"answer on its way") {
        if (!QTest::qWaitFor([&] { return inhibitor->state() == State::Held; }, 10000))
            return 2;
        if (scenario == u"released just before")
            inhibitor->release();
    }
    if (scenario == u"application quits") {
        // The inhibitor outlives the event loop: quitting alone must release.
        QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
        QCoreApplication::exec();
        std::_Exit(0);
    }
    inhibitor.reset();
    std::_Exit(0);
}

struct ChildResult {
    int exitCode = -1;
    QString output;
    QStringList errorLines;
};

ChildResult startChild(const QString& scenario, const QProcessEnvironment& environment)
{
    QProcess child;
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments({u"--child"_s, scenario});
    child.setProcessEnvironment(environment);
    child.start();
    ChildResult result;
    if (!child.waitForFinished(30000)) {
        child.kill();
        child.waitForFinished();
    } else if (child.exitStatus() == QProcess::NormalExit) {
        result.exitCode = child.exitCode();
    }
    result.output = QString::fromUtf8(child.readAllStandardOutput()).trimmed();
    result.errorLines = QString::fromUtf8(child.readAllStandardError()).split(u'\n', Qt::SkipEmptyParts);
    return result;
}

// Counts the inhibitor's log lines while it lives, with its debug lines switched on.
class LogCounter {
public:
    LogCounter()
    {
        count_ = 0;
        QLoggingCategory::setFilterRules(u"zelvorin.screensaver.debug=true"_s);
        previous_ = qInstallMessageHandler(&LogCounter::handle);
    }
    ~LogCounter()
    {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
    }
    int count() const { return count_; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text)
    {
        if (qstrcmp(context.category, "zelvorin.screensaver") == 0)
            ++count_;
        else
            previous_(type, context, text);
    }
    static inline int count_ = 0;
    static inline QtMessageHandler previous_ = nullptr;
};

} // namespace

class TestScreenSaver : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void inhibitReturnsAtOnce();
    void interleaving_data();
    void interleaving();
    void destroyingReleases_data();
    void destroyingReleases();
    void hungServiceDoesNotHoldUpTheEnd();
    void releaseSurvivesProcessEnd_data();
    void releaseSurvivesProcessEnd();
    void unavailableService_data();
    void unavailableService();
    void noSessionBus();

private:
    void sync() { fake_->sync(QDBusConnection::sessionBus()); }

    std::unique_ptr<FakeScreenSaver> fake_;
};

void TestScreenSaver::init()
{
    fake_ = std::make_unique<FakeScreenSaver>();
    QVERIFY2(fake_->start(),
             "needs a private session bus without a screen saver: run it under dbus-run-session");
}

void TestScreenSaver::cleanup()
{
    fake_.reset();
}

void TestScreenSaver::inhibitReturnsAtOnce()
{
    fake_->setHoldReplies(true);
    ScreenSaverInhibitor inhibitor;
    inhibitor.inhibit(u"a drill is running"_s);
    QCOMPARE(inhibitor.state(), State::Pending);
    QTRY_COMPARE(fake_->inhibitCalls(), 1);
    QCOMPARE(inhibitor.state(), State::Pending);

    fake_->setHoldReplies(false);
    QTRY_COMPARE(inhibitor.state(), State::Held);
    QCOMPARE(fake_->lastApplicationName(), u"Zelvorin"_s);
    QCOMPARE(fake_->lastReason(), u"a drill is running"_s);
}

// I inhibits, R releases, A lets the service answer everything asked so far; until then it
// holds its answers. At the end it answers everything and the inhibitor settles.
void TestScreenSaver::interleaving_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("live");
    QTest::addColumn<int>("inhibitCalls");
    QTest::newRow("inhibit") << u"I"_s << State::Held << 1 << 1;
    QTest::newRow("inhibit twice before the answer") << u"II"_s << State::Held << 1 << 1;
    QTest::newRow("inhibit twice") << u"IAI"_s << State::Held << 1 << 1;
    QTest::newRow("release before the answer") << u"IR"_s << State::Released << 0 << 1;
    QTest::newRow("inhibit, release, inhibit before the answer") << u"IRI"_s << State::Held << 1 << 1;
    QTest::newRow("and release again before the answer") << u"IRIR"_s << State::Released << 0 << 1;
    QTest::newRow("release and inhibit while held") << u"IARI"_s << State::Held << 1 << 2;
    QTest::newRow("release, inhibit, release while held") << u"IARIR"_s << State::Released << 0 << 2;
    QTest::newRow("release twice") << u"IARR"_s << State::Released << 0 << 1;
    QTest::newRow("release before the answer, then twice") << u"IRAR"_s << State::Released << 0 << 1;
    QTest::newRow("inhibit after a release") << u"IARAI"_s << State::Held << 1 << 2;
    QTest::newRow("release alone") << u"R"_s << State::Released << 0 << 0;
}

void TestScreenSaver::interleaving()
{
    QFETCH(QString, steps);
    QFETCH(State, state);
    QFETCH(int, live);
    QFETCH(int, inhibitCalls);

    ScreenSaverInhibitor inhibitor;
    auto answerAll = [&] {
        fake_->setHoldReplies(false);
        return QTest::qWaitFor([&] { return !inhibitor.busy(); });
    };
    fake_->setHoldReplies(true);
    for (const QChar step : steps) {
        if (step == u'I') {
            inhibitor.inhibit(u"drill"_s);
        } else if (step == u'R') {
            inhibitor.release();
        } else {
            QVERIFY(answerAll());
            fake_->setHoldReplies(true);
        }
    }
    QVERIFY(answerAll());
    sync();

    QCOMPARE(inhibitor.state(), state);
    QCOMPARE(fake_->liveCookies(), live);
    QCOMPARE(fake_->inhibitCalls(), inhibitCalls);
    // Every cookie given back once: none kept, none returned twice.
    QCOMPARE(fake_->unInhibitCalls(), inhibitCalls - live);
    QCOMPARE(fake_->unknownCookies(), 0);
}

// The end confirms the release before it returns: the service has counted it by then, with no
// event processed in between.
void TestScreenSaver::destroyingReleases_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("destroyed while held") << u"destroy"_s;
    QTest::newRow("shut down while held") << u"shutdown"_s;
    QTest::newRow("released just before") << u"release"_s;
    QTest::newRow("answer on its way") << u"early"_s;
}

void TestScreenSaver::destroyingReleases()
{
    QFETCH(QString, how);
    auto inhibitor = std::make_unique<ScreenSaverInhibitor>();
    if (how == u"early")
        fake_->setReplyDelay(20);
    inhibitor->inhibit(u"drill"_s);
    if (how != u"early")
        QTRY_COMPARE(inhibitor->state(), State::Held);
    if (how == u"release")
        inhibitor->release();
    if (how == u"shutdown") {
        inhibitor->shutdown();
        QCOMPARE(inhibitor->state(), State::Released);
        QVERIFY(!inhibitor->busy());
    } else {
        inhibitor.reset();
    }

    QCOMPARE(fake_->liveCookies(), 0);
    QCOMPARE(fake_->inhibitCalls(), 1);
    QCOMPARE(fake_->unInhibitCalls(), 1);
}

// A service that never answers delays the end by a moment at most; its late answers then find
// nobody, and break nothing.
void TestScreenSaver::hungServiceDoesNotHoldUpTheEnd()
{
    fake_->setHoldReplies(true);
    {
        ScreenSaverInhibitor inhibitor;
        inhibitor.inhibit(u"drill"_s);
        QTRY_COMPARE(fake_->inhibitCalls(), 1);
    }
    fake_->setHoldReplies(false);
    sync();

    // The inhibitor never learnt the cookie: only a real service's clean-up on disconnect can
    // end this one, which the stand-in leaves undone on purpose.
    QCOMPARE(fake_->liveCookies(), 1);
    QCOMPARE(fake_->unInhibitCalls(), 0);
}

void TestScreenSaver::releaseSurvivesProcessEnd_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::newRow("held") << u"held"_s;
    QTest::newRow("released just before") << u"released just before"_s;
    QTest::newRow("answer on its way") << u"answer on its way"_s;
    QTest::newRow("application quits") << u"application quits"_s;
}

void TestScreenSaver::releaseSurvivesProcessEnd()
{
    QFETCH(QString, scenario);
    if (scenario == u"answer on its way")
        fake_->setReplyDelay(20);

    const ChildResult child = startChild(scenario, QProcessEnvironment::systemEnvironment());
    QVERIFY2(child.exitCode == 0, qPrintable(child.errorLines.join(u'\n')));
    QCOMPARE(fake_->inhibitCalls(), 1);
    QCOMPARE(fake_->liveCookies(), 0);
    QCOMPARE(fake_->unknownCookies(), 0);
}

// No service on the bus, or one that refuses: the state says so, each request is asked once and
// never again by itself, and one debug line at most tells why.
void TestScreenSaver::unavailableService_data()
{
    QTest::addColumn<bool>("registered");
    QTest::newRow("no service") << false;
    QTest::newRow("service refuses") << true;
}

void TestScreenSaver::unavailableService()
{
    QFETCH(bool, registered);
    if (registered)
        fake_->setRefuse(true);
    else
        fake_.reset();

    LogCounter log;
    {
        ScreenSaverInhibitor inhibitor;
        for (int round = 0; round < 2; ++round) {
            inhibitor.inhibit(u"drill"_s);
            QTRY_COMPARE(inhibitor.state(), State::Unavailable);
            QVERIFY(!inhibitor.busy());
            QVERIFY(inhibitor.wanted());
        }
        inhibitor.release();
        QCOMPARE(inhibitor.state(), State::Released);
        inhibitor.inhibit(u"drill"_s);
        QTRY_COMPARE(inhibitor.state(), State::Unavailable);
    }
    QVERIFY2(log.count() <= 1, qPrintable(u"%1 log lines"_s.arg(log.count())));

    if (registered) {
        sync();
        QCOMPARE(fake_->inhibitCalls(), 3);
        QCOMPARE(fake_->liveCookies(), 0);
        QCOMPARE(fake_->unInhibitCalls(), 0);
    }
}

// Without a session bus the program neither fails nor starts a bus of its own, and says at most
// one debug line.
void TestScreenSaver::noSessionBus()
{
    QTemporaryDir runtimeDir;
    QVERIFY(runtimeDir.isValid());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
    environment.insert(u"XDG_RUNTIME_DIR"_s, runtimeDir.path());
    environment.insert(u"QT_LOGGING_RULES"_s, u"zelvorin.screensaver.debug=true"_s);
    // libdbus autolaunches only where there is an X display; it need not be a real one.
    environment.insert(u"DISPLAY"_s, u":4242"_s);

    const ChildResult child = startChild(u"no-bus"_s, environment);
    QVERIFY2(child.exitCode == 0, qPrintable(child.errorLines.join(u'\n')));
    QCOMPARE(child.output, u"Unavailable Released Unavailable started-nothing"_s);
    QVERIFY2(child.errorLines.size() <= 1, qPrintable(child.errorLines.join(u'\n')));
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--child") == 0)
        return runChild(QString::fromUtf8(argv[2]));
    TestScreenSaver test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_screen_saver.moc"
