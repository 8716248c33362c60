// The first Start on a session bus that is slow to take a new connection: the program connects to
// the bus only when a drill first asks for the screen, and however long that takes, problem 1
// still stays up its full waiting time before its answer. A process connects to its session bus
// once, so this suite has the process to itself.

#include "app_fixture.h"
#include "fake_desktop_services.h"

#include <QByteArray>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using fixture::App;

namespace {

// The program's clock in this suite: only the slow bus moves it, from its own thread.
std::atomic<qint64> nowNs{1'000'000'000'000};

qint64 testClock()
{
    return nowNs.load();
}

// How long the bus takes to take a new connection, on the program's clock.
constexpr qint64 kConnectMs = 3000;

// A session bus that is slow to take a new connection: a socket in front of the test's own bus
// that passes every byte on, both ways, but lets a new connection through only once `onConnect`
// has run. The client waits for the bus's greeting meanwhile, as it would on a busy bus.
class SlowBus {
public:
    explicit SlowBus(std::function<void()> onConnect)
        : onConnect_(std::move(onConnect))
    {
        if (!dir_.isValid() || !readBusAddress() || pipe(wake_) != 0)
            return;
        const QByteArray path = dir_.filePath(u"bus"_s).toLocal8Bit();
        sockaddr_un own{};
        own.sun_family = AF_UNIX;
        std::memcpy(own.sun_path, path.constData(), size_t(path.size()));
        listener_ = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (bind(listener_, reinterpret_cast<const sockaddr*>(&own), sizeof own) != 0
            || listen(listener_, 8) != 0)
            return;
        address_ = u"unix:path="_s + QString::fromLocal8Bit(path);
        thread_ = std::thread([this] { run(); });
    }

    ~SlowBus()
    {
        if (thread_.joinable()) {
            const char stop = 0;
            (void)!write(wake_[1], &stop, 1);
            thread_.join();
        }
        for (int fd : {listener_, wake_[0], wake_[1]}) {
            if (fd >= 0)
                close(fd);
        }
    }

    SlowBus(const SlowBus&) = delete;
    SlowBus& operator=(const SlowBus&) = delete;

    // The address that clients connect to; empty when the test's bus was not understood.
    QString address() const { return address_; }
    // The connections let through so far.
    int connections() const { return connections_.load(); }

private:
    // The test's bus, from its address: a socket by path or in the abstract namespace.
    bool readBusAddress()
    {
        const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS").split(';').constFirst();
        if (!address.startsWith("unix:"))
            return false;
        bus_.sun_family = AF_UNIX;
        for (const QByteArray& pair : address.mid(5).split(',')) {
            const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(pair.indexOf('=') + 1));
            const bool abstract = pair.startsWith("abstract=");
            if ((!abstract && !pair.startsWith("path="))
                || value.size() + 1 > qsizetype(sizeof bus_.sun_path))
                continue;
            std::memcpy(bus_.sun_path + (abstract ? 1 : 0), value.constData(), size_t(value.size()));
            busLength_ = socklen_t(offsetof(sockaddr_un, sun_path) + value.size() + (abstract ? 1 : 0));
            return true;
        }
        return false;
    }

    // Passes bytes between each client and its own connection to the bus until told to stop.
    void run()
    {
        struct Link {
            int client;
            int bus;
        };
        std::vector<Link> links;
        std::vector<pollfd> polled;
        char buffer[65536];
        for (;;) {
            polled = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
            for (const Link& link : links) {
                polled.push_back({link.client, POLLIN, 0});
                polled.push_back({link.bus, POLLIN, 0});
            }
            if (poll(polled.data(), polled.size(), -1) < 0)
                continue;
            if (polled[0].revents)
                break;
            std::vector<Link> open;
            for (size_t i = 0; i < links.size(); ++i) {
                const Link link = links[i];
                bool closed = false;
                for (const auto& [from, to] :
                     {std::pair{2 + 2 * i, link.bus}, std::pair{3 + 2 * i, link.client}}) {
                    if (closed || !polled[from].revents)
                        continue;
                    const ssize_t got = read(polled[from].fd, buffer, sizeof buffer);
                    closed = got <= 0 || !sendAll(to, buffer, size_t(got));
                }
                if (closed) {
                    close(link.client);
                    close(link.bus);
                } else {
                    open.push_back(link);
                }
            }
            if (polled[1].revents & POLLIN) {
                const int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
                onConnect_();
                const int bus = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
                if (client >= 0 && connect(bus, reinterpret_cast<const sockaddr*>(&bus_), busLength_) == 0) {
                    open.push_back({client, bus});
                    ++connections_;
                } else {
                    close(bus);
                    if (client >= 0)
                        close(client);
                }
            }
            links = std::move(open);
        }
        for (const Link& link : links) {
            close(link.client);
            close(link.bus);
        }
    }

    static bool sendAll(int fd, const char* data, size_t size)
    {
        while (size > 0) {
            const ssize_t sent = send(fd, data, size, MSG_NOSIGNAL);
            if (sent <= 0)
                return false;
            data += sent;
            size -= size_t(sent);
        }
        return true;
    }

    std::function<void()> onConnect_;
    QTemporaryDir dir_;
    sockaddr_un bus_{};
    socklen_t busLength_ = 0;
    QString address_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<int> connections_{0};
    std::thread thread_;
};

} // namespace

class TestDrillSlowBus : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void firstStartKeepsProblemOnesTime();

private:
    std::unique_ptr<SlowBus> bus_;
};

void TestDrillSlowBus::initTestCase()
{
    bus_ = std::make_unique<SlowBus>([] { nowNs += kConnectMs * 1'000'000; });
    QVERIFY2(!bus_->address().isEmpty(),
             "needs a session bus on a local socket: run it under dbus-run-session");
    // Before anything talks to the bus: a process reads the bus's address once.
    qputenv("DBUS_SESSION_BUS_ADDRESS", bus_->address().toUtf8());
}

void TestDrillSlowBus::firstStartKeepsProblemOnesTime()
{
    FakeScreenSaver service;
    QVERIFY(service.start());
    App app;
    Clock::setSource(&testClock);
    const int connections = bus_->connections();

    Form1->Button1.click();
    // The click is handled: problem 1 reaches the screen now, and its answer is a full waiting
    // time away, whatever the connection to the bus, which the Start made, took.
    const qint64 shownAt = testClock();
    QCOMPARE(bus_->connections(), connections + 1);
    QCOMPARE(Form1->Edit6.text(), u"1"_s);
    QCOMPARE(DrillPhase, PhaseProblemShown);
    QCOMPARE((Form1->Timer1.dueTime() - shownAt) / 1'000'000, qint64{3000});

    QTRY_COMPARE(Form1->screenSaver().state(), ScreenSaverInhibitor::State::Held);
    QCOMPARE(service.liveInhibitions(), 1);
}

QTEST_MAIN(TestDrillSlowBus)
#include "test_drill_slow_bus.moc"
