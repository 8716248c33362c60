// Keeping the screen on during a drill, against stand-ins for the desktop's screen-saver service
// and the desktop portal on a private session bus: the screen saver first and the portal where
// there is none or it does not answer in time, at most one inhibition however the calls cross the
// services' answers, the portal's hold counted only once its Response grants it, the services'
// owners followed as they come and go, a late answer given back, a release that reaches the
// service even when the process ends right after, nothing at all where there is no service or no
// bus, and never a service started for it.

#include "fake_desktop_services.h"
#include "platform/desktop/desktop_inhibitor.h"
#include "platform/desktop/screen_saver.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QMetaEnum>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <sys/resource.h>

using namespace Qt::StringLiterals;
using State = ScreenSaverInhibitor::State;
using Kind = FakeInhibitService::Kind;

namespace {

QString stateName(State state)
{
    return QString::fromLatin1(QMetaEnum::fromType<State>().valueToKey(int(state)));
}

// The child process: a program's last moments, ended with _Exit right after the inhibitor is
// gone or the application has quit, so that nothing still queued can slip out later; or a program on a
// machine without a session bus, ended normally. It prints the states it went through.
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
    if (scenario == u"ordinary call") {
        // What any program's call does: the bus starts the service that owns the name.
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
            u"org.freedesktop.portal.Desktop"_s, u"/org/freedesktop/portal/desktop"_s,
            u"org.freedesktop.portal.Inhibit"_s, u"Inhibit"_s));
        return 0;
    }
    inhibitor->inhibit(u"drill"_s);
    if (scenario == u"answer on its way") {
        // The end comes once the service has the call, before its answer.
        const auto asked = [] {
            return FakeInhibitService::countedInhibitCalls(QDBusConnection::sessionBus(), Kind::ScreenSaver)
                   == 1;
        };
        if (!QTest::qWaitFor(asked, 10000))
            return 2;
    }
    if (scenario == u"inhibitor") {
        const bool settled = QTest::qWaitFor([&] { return inhibitor->state() == State::Unavailable; }, 10000);
        return settled ? 0 : 2;
    }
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

// Runs the child, directly or under `wrapper` (a program and its arguments before the child's).
ChildResult startChild(const QString& scenario, const QProcessEnvironment& environment,
                       const QStringList& wrapper = {})
{
    QProcess child;
    const QStringList command =
        wrapper + QStringList{QCoreApplication::applicationFilePath(), u"--child"_s, scenario};
    child.setProgram(command.first());
    child.setArguments(command.mid(1));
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
    void cleanup();
    void inhibitReturnsAtOnce_data();
    void inhibitReturnsAtOnce();
    void whichServiceHolds_data();
    void whichServiceHolds();
    void portalResponse_data();
    void portalResponse();
    void followsTheOwners_data();
    void followsTheOwners();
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
    void startsNoService_data();
    void startsNoService();

private:
    // Starts the stand-in of `kind` as fake_.
    bool startService(Kind kind)
    {
        fake_ = makeFakeService(kind);
        return fake_->start();
    }
    void sync() { fake_->sync(QDBusConnection::sessionBus()); }

    std::unique_ptr<FakeInhibitService> fake_;
};

namespace {

constexpr Kind kKinds[] = {Kind::ScreenSaver, Kind::Portal};

const char* kindName(Kind kind)
{
    return kind == Kind::Portal ? "portal" : "screen saver";
}

const char* kNeedsPrivateBus =
    "needs a private session bus without desktop services: run it under dbus-run-session";

// A late service answers this long after it is asked: well after the inhibitor has given up.
constexpr int kLateReplyMs = DesktopInhibitor::kAnswerWaitMs + 1000;
// Enough for both services' time limits and a late answer, on a loaded machine too.
constexpr int kSettleMs = 4 * DesktopInhibitor::kAnswerWaitMs + 5000;

// Sets up a stand-in as a table row says: "" (not there), "works", "refuses" (with an error) or
// "late" (answers after the time limit).
bool setUpService(FakeInhibitService& service, const QString& how)
{
    if (how.isEmpty())
        return true;
    service.setRefuse(how == u"refuses"_s);
    service.setInhibitDelay(how == u"late"_s ? kLateReplyMs : 0);
    return service.start();
}

} // namespace

void TestScreenSaver::cleanup()
{
    fake_.reset();
}

void TestScreenSaver::inhibitReturnsAtOnce_data()
{
    QTest::addColumn<Kind>("service");
    for (Kind kind : kKinds)
        QTest::newRow(kindName(kind)) << kind;
}

void TestScreenSaver::inhibitReturnsAtOnce()
{
    QFETCH(Kind, service);
    QVERIFY2(startService(service), kNeedsPrivateBus);
    fake_->setHoldReplies(true);
    ScreenSaverInhibitor inhibitor;
    inhibitor.inhibit(u"a drill is running"_s);
    QCOMPARE(inhibitor.state(), State::Pending);
    QTRY_COMPARE(fake_->inhibitCalls(), 1);
    QCOMPARE(inhibitor.state(), State::Pending);

    fake_->setHoldReplies(false);
    QTRY_COMPARE(inhibitor.state(), State::Held);
    QCOMPARE(fake_->lastReason(), u"a drill is running"_s);
    if (service == Kind::Portal) {
        QCOMPARE(fake_->lastFlags(), 8u);         // idle: no screen saver, no blanking
        QCOMPARE(fake_->lastWindow(), QString()); // no window given
    } else {
        QCOMPARE(fake_->lastApplicationName(), u"Zelvorin"_s);
    }
}

// Whichever of the two services a desktop offers keeps the screen on, the desktop's own screen
// saver when both do; the other is asked only when the first refuses or does not answer in time,
// and the release reaches the one that holds. What a service grants after its time holds where
// nothing else does by then (a desktop slow to start its services), and is given back otherwise.
void TestScreenSaver::whichServiceHolds_data()
{
    QTest::addColumn<QString>("screenSaver"); // "", "works", "refuses" or "late"
    QTest::addColumn<QString>("portal");
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("screenSaverCalls");
    QTest::addColumn<int>("portalCalls");
    QTest::newRow("both") << u"works"_s << u"works"_s << State::Held << 1 << 0;
    QTest::newRow("screen saver only") << u"works"_s << QString() << State::Held << 1 << 0;
    QTest::newRow("portal only") << QString() << u"works"_s << State::Held << 0 << 1;
    QTest::newRow("screen saver refuses") << u"refuses"_s << u"works"_s << State::Held << 1 << 1;
    QTest::newRow("both refuse") << u"refuses"_s << u"refuses"_s << State::Unavailable << 1 << 1;
    QTest::newRow("screen saver late") << u"late"_s << u"works"_s << State::Held << 1 << 1;
    QTest::newRow("screen saver late, no portal") << u"late"_s << QString() << State::Held << 1 << 0;
    QTest::newRow("screen saver late, portal refuses") << u"late"_s << u"refuses"_s << State::Held << 1 << 1;
    QTest::newRow("portal late") << QString() << u"late"_s << State::Held << 0 << 1;
}

void TestScreenSaver::whichServiceHolds()
{
    QFETCH(QString, screenSaver);
    QFETCH(QString, portal);
    QFETCH(State, state);
    QFETCH(int, screenSaverCalls);
    QFETCH(int, portalCalls);
    FakeScreenSaver screenSaverService;
    FakePortal portalService;
    QVERIFY2(setUpService(screenSaverService, screenSaver), kNeedsPrivateBus);
    QVERIFY2(setUpService(portalService, portal), kNeedsPrivateBus);

    ScreenSaverInhibitor inhibitor;
    inhibitor.inhibit(u"drill"_s);
    QTRY_COMPARE_WITH_TIMEOUT(inhibitor.state(), state, kSettleMs);
    // Every answer in, the late ones given back.
    QTRY_VERIFY_WITH_TIMEOUT(!inhibitor.busy(), kSettleMs);
    QCOMPARE(inhibitor.state(), state);
    screenSaverService.sync(QDBusConnection::sessionBus());
    portalService.sync(QDBusConnection::sessionBus());
    QCOMPARE(screenSaverService.inhibitCalls(), screenSaverCalls);
    QCOMPARE(portalService.inhibitCalls(), portalCalls);
    QCOMPARE(screenSaverService.liveInhibitions() + portalService.liveInhibitions(),
             state == State::Held ? 1 : 0);

    inhibitor.release();
    QTRY_VERIFY(!inhibitor.busy());
    screenSaverService.sync(QDBusConnection::sessionBus());
    portalService.sync(QDBusConnection::sessionBus());
    QCOMPARE(screenSaverService.liveInhibitions() + portalService.liveInhibitions(), 0);
    QCOMPARE(screenSaverService.unknownReleases() + portalService.unknownReleases(), 0);
}

// The portal answers Inhibit with a request's handle at once and tells later, in the request's
// Response, whether it holds: only a Response 0 does. A refusal, or no Response in time, is
// noted once and holds nothing; a request without a Response stays open for a late one until
// the release closes it, a refused one is gone.
// The Response is heard wherever it comes: before the reply, or on a path of the portal's own;
// but only from the portal: another client's Response on the request's path changes nothing.
void TestScreenSaver::portalResponse_data()
{
    QTest::addColumn<int>("response");
    // "", "response first", "names its requests" or "another client grants first"
    QTest::addColumn<QString>("portal");
    QTest::addColumn<bool>("releaseEarly"); // released once the handle is in, before the Response
    QTest::addColumn<State>("state");
    QTest::addColumn<bool>("awaited"); // the Response, still
    QTest::addColumn<int>("live");
    QTest::addColumn<int>("notes");
    QTest::addColumn<int>("closeCalls"); // until after the release
    constexpr int none = FakeInhibitService::kNoResponse;
    QTest::newRow("granted") << 0 << QString() << false << State::Held << false << 1 << 0 << 1;
    QTest::newRow("granted, older portal")
        << 0 << u"names its requests"_s << false << State::Held << false << 1 << 0 << 1;
    QTest::newRow("released before the response")
        << 0 << QString() << true << State::Released << false << 0 << 0 << 1;
    QTest::newRow("refused") << 2 << QString() << false << State::Unavailable << false << 0 << 1 << 0;
    QTest::newRow("cancelled") << 1 << QString() << false << State::Unavailable << false << 0 << 1 << 0;
    QTest::newRow("refused before the reply")
        << 2 << u"response first"_s << false << State::Unavailable << false << 0 << 1 << 0;
    QTest::newRow("another client grants, the portal refuses")
        << 2 << u"another client grants first"_s << false << State::Unavailable << false << 0 << 1 << 0;
    QTest::newRow("no response") << none << QString() << false << State::Unavailable << true << 1 << 1 << 1;
}

void TestScreenSaver::portalResponse()
{
    QFETCH(int, response);
    QFETCH(QString, portal);
    QFETCH(bool, releaseEarly);
    QFETCH(State, state);
    QFETCH(bool, awaited);
    QFETCH(int, live);
    QFETCH(int, notes);
    QFETCH(int, closeCalls);
    QVERIFY2(startService(Kind::Portal), kNeedsPrivateBus);
    fake_->setResponse(response);
    fake_->setResponseFirst(portal == u"response first"_s);
    fake_->setIgnoreHandleToken(portal == u"names its requests"_s);
    fake_->setHoldResponses(true);

    LogCounter log;
    {
        ScreenSaverInhibitor inhibitor;
        inhibitor.inhibit(u"drill"_s);
        QTRY_COMPARE(fake_->inhibitCalls(), 1);
        sync(); // the reply, if sent, is on its way to the inhibitor
        QCoreApplication::processEvents();
        QCOMPARE(inhibitor.state(), State::Pending); // the handle alone holds nothing
        if (portal == u"another client grants first"_s) {
            QCOMPARE(fake_->liveRequests().size(), 1);
            QDBusConnection other = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"other"_s);
            QDBusMessage granted = QDBusMessage::createTargetedSignal(
                QDBusConnection::sessionBus().baseService(), fake_->liveRequests().constFirst(),
                u"org.freedesktop.portal.Request"_s, u"Response"_s);
            granted << 0u << QVariantMap();
            QVERIFY(other.send(granted));
            // The bus has passed it on once it answers the sender, and the inhibitor has
            // read it once the bus answers the inhibitor's connection.
            const QDBusMessage ping =
                QDBusMessage::createMethodCall(u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s,
                                               u"org.freedesktop.DBus.Peer"_s, u"Ping"_s);
            QCOMPARE(other.call(ping).type(), QDBusMessage::ReplyMessage);
            QCOMPARE(QDBusConnection::sessionBus().call(ping).type(), QDBusMessage::ReplyMessage);
            QCoreApplication::processEvents();
            QCOMPARE(inhibitor.state(), State::Pending);
            QDBusConnection::disconnectFromBus(u"other"_s);
        }
        if (releaseEarly)
            inhibitor.release();
        fake_->setHoldResponses(false);
        QTRY_COMPARE_WITH_TIMEOUT(inhibitor.state(), state, kSettleMs);
        QTRY_COMPARE(inhibitor.busy(), awaited);
        sync();
        QCOMPARE(fake_->liveInhibitions(), live);
        QCOMPARE(log.count(), notes);

        inhibitor.release();
        QTRY_VERIFY(!inhibitor.busy());
    }
    sync();
    QCOMPARE(fake_->liveInhibitions(), 0);
    QCOMPARE(fake_->releaseCalls(), closeCalls);
    QCOMPARE(fake_->unknownReleases(), 0);
    QCOMPARE(fake_->inhibitCalls(), 1);
}

// The services come and go while the screen is to be kept on: the one that holds it goes, and its
// inhibition with it, so the other takes over; one comes where there was none; the screen saver
// comes while the portal is still being asked, or the one being asked restarts before it has
// answered. Whoever offers it then holds the screen, and no service is ever sent what another
// one handed out.
void TestScreenSaver::followsTheOwners_data()
{
    // The services running at the request, and the one among them that holds its answers back.
    QTest::addColumn<QString>("running"); // "screen saver", "portal", "both" or ""
    QTest::addColumn<QString>("hung");    // "screen saver", "portal" or ""
    // What happens to a service next: "<service> goes", "<service> comes" or "<service> restarts".
    QTest::addColumn<QString>("change");
    QTest::addColumn<Kind>("holder");
    QTest::newRow("the screen saver goes, the portal takes over")
        << u"both"_s << QString() << u"screen saver goes"_s << Kind::Portal;
    QTest::newRow("a screen saver comes")
        << QString() << QString() << u"screen saver comes"_s << Kind::ScreenSaver;
    QTest::newRow("a portal comes") << QString() << QString() << u"portal comes"_s << Kind::Portal;
    QTest::newRow("a screen saver comes while the portal is asked")
        << u"portal"_s << u"portal"_s << u"screen saver comes"_s << Kind::ScreenSaver;
    QTest::newRow("the screen saver restarts while it is asked")
        << u"screen saver"_s << u"screen saver"_s << u"screen saver restarts"_s << Kind::ScreenSaver;
    QTest::newRow("the portal restarts while it is asked")
        << u"portal"_s << u"portal"_s << u"portal restarts"_s << Kind::Portal;
}

void TestScreenSaver::followsTheOwners()
{
    QFETCH(QString, running);
    QFETCH(QString, hung);
    QFETCH(QString, change);
    QFETCH(Kind, holder);
    std::unique_ptr<FakeInhibitService> services[2];
    auto start = [&services](Kind kind) {
        services[int(kind)] = makeFakeService(kind);
        return services[int(kind)]->start();
    };
    for (Kind kind : kKinds) {
        if (running == u"both"_s || running == QLatin1StringView(kindName(kind)))
            QVERIFY2(start(kind), kNeedsPrivateBus);
        if (hung == QLatin1StringView(kindName(kind)))
            services[int(kind)]->setHoldReplies(true);
    }

    ScreenSaverInhibitor inhibitor;
    inhibitor.inhibit(u"drill"_s);
    if (!hung.isEmpty())
        QTRY_COMPARE(services[int(hung == u"portal"_s ? Kind::Portal : Kind::ScreenSaver)]->inhibitCalls(),
                     1);
    else
        QTRY_COMPARE(inhibitor.state(), running.isEmpty() ? State::Unavailable : State::Held);

    const Kind changed = change.startsWith(u"portal"_s) ? Kind::Portal : Kind::ScreenSaver;
    if (!change.endsWith(u"comes"_s))
        services[int(changed)].reset();
    if (!change.endsWith(u"goes"_s))
        QVERIFY2(start(changed), kNeedsPrivateBus);
    for (const auto& service : services) {
        if (service)
            service->setHoldReplies(false);
    }
    QTRY_COMPARE_WITH_TIMEOUT(services[int(holder)]->liveInhibitions(), 1, kSettleMs);
    // The service counts the inhibition when it takes the call; the inhibitor holds once its
    // answer has come back.
    QTRY_COMPARE_WITH_TIMEOUT(inhibitor.state(), State::Held, kSettleMs);
    QTRY_VERIFY_WITH_TIMEOUT(!inhibitor.busy(), kSettleMs);
    for (Kind kind : kKinds) {
        if (const auto& service = services[int(kind)]) {
            service->sync(QDBusConnection::sessionBus());
            QCOMPARE(service->liveInhibitions(), kind == holder ? 1 : 0);
            QCOMPARE(service->unknownReleases(), 0);
        }
    }

    inhibitor.release();
    QTRY_VERIFY(!inhibitor.busy());
    for (const auto& service : services) {
        if (service) {
            service->sync(QDBusConnection::sessionBus());
            QCOMPARE(service->liveInhibitions(), 0);
            QCOMPARE(service->unknownReleases(), 0);
        }
    }
}

// I inhibits, R releases, W waits until the service has the Inhibit call (the bus has named its
// owner first), A lets the service answer everything asked so far; until then it holds its
// answers. At the end it answers everything and the inhibitor settles.
void TestScreenSaver::interleaving_data()
{
    QTest::addColumn<Kind>("service");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<State>("state");
    QTest::addColumn<int>("live");
    QTest::addColumn<int>("inhibitCalls");
    for (Kind kind : kKinds) {
        // Calls: the screen saver's, the portal's. The portal is asked only after the screen
        // saver's refusal, and only if the inhibition is still wanted when it comes.
        const auto row = [kind](const char* name, const QString& steps, State state, int live,
                                int screenSaverCalls, int portalCalls) {
            QTest::addRow("%s: %s", kindName(kind), name)
                << kind << steps << state << live << (kind == Kind::Portal ? portalCalls : screenSaverCalls);
        };
        row("inhibit", u"I"_s, State::Held, 1, 1, 1);
        row("inhibit twice before the answer", u"II"_s, State::Held, 1, 1, 1);
        row("inhibit twice", u"IAI"_s, State::Held, 1, 1, 1);
        row("release before the owner is known", u"IR"_s, State::Released, 0, 0, 0);
        row("inhibit again before the owner is known", u"IRI"_s, State::Held, 1, 1, 1);
        row("release before the answer", u"IWR"_s, State::Released, 0, 1, 1);
        row("inhibit again before the answer", u"IWRI"_s, State::Held, 1, 1, 1);
        row("and release again before the answer", u"IWRIR"_s, State::Released, 0, 1, 1);
        row("release and inhibit while held", u"IARI"_s, State::Held, 1, 2, 2);
        row("release, inhibit, release while held", u"IARIR"_s, State::Released, 0, 1, 1);
        row("release, inhibit, release before the answer", u"IARIWR"_s, State::Released, 0, 2, 2);
        row("release twice", u"IARR"_s, State::Released, 0, 1, 1);
        row("release before the answer, then twice", u"IWRAR"_s, State::Released, 0, 1, 1);
        row("inhibit after a release", u"IARAI"_s, State::Held, 1, 2, 2);
        row("release alone", u"R"_s, State::Released, 0, 0, 0);
    }
}

void TestScreenSaver::interleaving()
{
    QFETCH(Kind, service);
    QFETCH(QString, steps);
    QFETCH(State, state);
    QFETCH(int, live);
    QFETCH(int, inhibitCalls);
    QVERIFY2(startService(service), kNeedsPrivateBus);

    ScreenSaverInhibitor inhibitor;
    auto answerAll = [&] {
        fake_->setHoldReplies(false);
        return QTest::qWaitFor([&] { return !inhibitor.busy(); });
    };
    fake_->setHoldReplies(true);
    int asked = 0;
    for (const QChar step : steps) {
        if (step == u'I') {
            asked = fake_->inhibitCalls();
            inhibitor.inhibit(u"drill"_s);
        } else if (step == u'W') {
            QTRY_VERIFY(fake_->inhibitCalls() > asked);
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
    QCOMPARE(fake_->liveInhibitions(), live);
    QCOMPARE(fake_->inhibitCalls(), inhibitCalls);
    // Every inhibition given back once: none kept, none returned twice.
    QCOMPARE(fake_->releaseCalls(), inhibitCalls - live);
    QCOMPARE(fake_->unknownReleases(), 0);
}

// The end confirms the release before it returns: the service has counted it by then, with no
// event processed in between.
void TestScreenSaver::destroyingReleases_data()
{
    QTest::addColumn<Kind>("service");
    QTest::addColumn<QString>("how");
    for (Kind kind : kKinds) {
        QTest::addRow("%s: destroyed while held", kindName(kind)) << kind << u"destroy"_s;
        QTest::addRow("%s: shut down while held", kindName(kind)) << kind << u"shutdown"_s;
        QTest::addRow("%s: released just before", kindName(kind)) << kind << u"release"_s;
        QTest::addRow("%s: answer on its way", kindName(kind)) << kind << u"early"_s;
    }
}

void TestScreenSaver::destroyingReleases()
{
    QFETCH(Kind, service);
    QFETCH(QString, how);
    QVERIFY2(startService(service), kNeedsPrivateBus);
    auto inhibitor = std::make_unique<ScreenSaverInhibitor>();
    if (how == u"early")
        fake_->setInhibitDelay(200); // within the end's wait
    inhibitor->inhibit(u"drill"_s);
    if (how == u"early")
        QTRY_COMPARE(fake_->inhibitCalls(), 1); // asked; the answer still on its way
    else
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

    QCOMPARE(fake_->liveInhibitions(), 0);
    QCOMPARE(fake_->inhibitCalls(), 1);
    QCOMPARE(fake_->releaseCalls(), 1);
}

// A service that never answers delays the end by a moment at most; its late answers then find
// nobody, and break nothing.
void TestScreenSaver::hungServiceDoesNotHoldUpTheEnd()
{
    QVERIFY2(startService(Kind::ScreenSaver), kNeedsPrivateBus);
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
    QCOMPARE(fake_->liveInhibitions(), 1);
    QCOMPARE(fake_->releaseCalls(), 0);
}

void TestScreenSaver::releaseSurvivesProcessEnd_data()
{
    QTest::addColumn<Kind>("service");
    QTest::addColumn<QString>("scenario");
    for (Kind kind : kKinds) {
        for (const char* scenario : {"held", "released just before", "application quits"})
            QTest::addRow("%s: %s", kindName(kind), scenario) << kind << QString::fromLatin1(scenario);
    }
    // The portal is asked only once the screen saver has refused, which the end does not wait for.
    QTest::newRow("screen saver: answer on its way") << Kind::ScreenSaver << u"answer on its way"_s;
}

void TestScreenSaver::releaseSurvivesProcessEnd()
{
    QFETCH(Kind, service);
    QFETCH(QString, scenario);
    QVERIFY2(startService(service), kNeedsPrivateBus);
    if (scenario == u"answer on its way")
        fake_->setInhibitDelay(20);

    const ChildResult child = startChild(scenario, QProcessEnvironment::systemEnvironment());
    QVERIFY2(child.exitCode == 0, qPrintable(child.errorLines.join(u'\n')));
    QCOMPARE(fake_->inhibitCalls(), 1);
    QCOMPARE(fake_->liveInhibitions(), 0);
    QCOMPARE(fake_->unknownReleases(), 0);
}

// No service on the bus, or one that refuses: the state says so, each request is asked once and
// never again by itself, and one debug line at most tells why.
void TestScreenSaver::unavailableService_data()
{
    QTest::addColumn<bool>("registered");
    QTest::addColumn<Kind>("service");
    QTest::newRow("no service") << false << Kind::ScreenSaver;
    QTest::newRow("screen saver refuses") << true << Kind::ScreenSaver;
    QTest::newRow("portal refuses") << true << Kind::Portal;
}

void TestScreenSaver::unavailableService()
{
    QFETCH(bool, registered);
    QFETCH(Kind, service);
    if (registered) {
        QVERIFY2(startService(service), kNeedsPrivateBus);
        fake_->setRefuse(true);
    }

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
        QCOMPARE(fake_->liveInhibitions(), 0);
        QCOMPARE(fake_->releaseCalls(), 0);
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

// On a bus that could start both services on demand, as a desktop's bus can, the inhibitor asks
// only services that run and starts neither; an ordinary call on the same bus would.
void TestScreenSaver::startsNoService_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<bool>("started");
    QTest::newRow("the inhibitor") << u"inhibitor"_s << false;
    QTest::newRow("an ordinary call") << u"ordinary call"_s << true;
}

void TestScreenSaver::startsNoService()
{
    QFETCH(QString, scenario);
    QFETCH(bool, started);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString touch = QStandardPaths::findExecutable(u"touch"_s);
    QVERIFY(!touch.isEmpty());
    for (const QString& name : {u"org.freedesktop.ScreenSaver"_s, u"org.freedesktop.portal.Desktop"_s}) {
        QFile service(dir.filePath(name + u".service"_s));
        QVERIFY(service.open(QIODevice::WriteOnly));
        service.write(
            u"[D-BUS Service]\nName=%1\nExec=%2 %3\n"_s.arg(name, touch, dir.filePath(u"started-"_s + name))
                .toUtf8());
    }
    QFile config(dir.filePath(u"bus.conf"_s));
    QVERIFY(config.open(QIODevice::WriteOnly));
    // Like session.conf, with the services above and a quick end to a start that fails.
    config.write(u"<busconfig><type>session</type><listen>unix:tmpdir=%1</listen>"
                 "<auth>EXTERNAL</auth><servicedir>%1</servicedir>"
                 "<limit name=\"service_start_timeout\">1000</limit>"
                 "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                 "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>"_s.arg(dir.path())
                     .toUtf8());
    config.close();

    const ChildResult child =
        startChild(scenario, QProcessEnvironment::systemEnvironment(),
                   {QStringLiteral(DBUS_RUN_SESSION), u"--config-file=%1"_s.arg(config.fileName()), u"--"_s});
    QVERIFY2(child.exitCode == 0, qPrintable(child.errorLines.join(u'\n')));
    const QStringList markers = QDir(dir.path()).entryList({u"started-*"_s});
    QCOMPARE(!markers.isEmpty(), started);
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
