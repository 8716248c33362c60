#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QString>
#include <QThread>
#include <QTimer>

#include <memory>
#include <utility>

// A stand-in for the desktop's org.freedesktop.ScreenSaver service, for tests on a private
// session bus (run them under dbus-run-session). It answers Inhibit and UnInhibit from a thread
// and a bus connection of its own, so it keeps answering while the test's GUI thread waits for
// it, and it counts what it is asked. It can be slow, hang or refuse. Unlike a real service it
// keeps an inhibition when its client disconnects: a test sees only what the client released.
class FakeScreenSaver {
public:
    static inline const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
    static inline const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
    static inline const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");

    FakeScreenSaver()
        : connectionName_(QStringLiteral("fake-screen-saver-%1").arg(++instances()))
        , object_(std::make_unique<Object>(state_))
    {
        state_.connection = connectionName_;
        thread_.setObjectName(QStringLiteral("fake screen saver"));
        object_->moveToThread(&thread_);
        thread_.start();
    }

    ~FakeScreenSaver()
    {
        if (started_) {
            QDBusConnection bus(connectionName_);
            bus.unregisterService(kService);
            bus.unregisterObject(kPath);
        }
        QDBusConnection::disconnectFromBus(connectionName_);
        thread_.quit();
        thread_.wait();
    }

    FakeScreenSaver(const FakeScreenSaver&) = delete;
    FakeScreenSaver& operator=(const FakeScreenSaver&) = delete;

    // Takes the service's name on the session bus; false without a bus or when the name is
    // someone else's already (a real desktop's bus).
    bool start()
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_);
        if (!bus.isConnected()
            || !bus.registerVirtualObject(kPath, object_.get(), QDBusConnection::SingleNode))
            return false;
        if (!bus.registerService(kService)) {
            bus.unregisterObject(kPath);
            return false;
        }
        started_ = true;
        return true;
    }

    // Returns once every call that `client` has sent to the service so far has been counted:
    // the calls of one connection arrive in order, and this one is answered at once.
    void sync(const QDBusConnection& client) const
    {
        client.call(QDBusMessage::createMethodCall(kService, kPath, kTestInterface, QStringLiteral("Sync")));
    }

    // Answers this much later than asked (a slow service).
    void setReplyDelay(int milliseconds)
    {
        QMutexLocker lock(&state_.mutex);
        state_.delayMs = milliseconds;
    }
    // While on, answers are kept back (a hung service); switching it off sends them, in order.
    void setHoldReplies(bool hold)
    {
        QList<QDBusMessage> held;
        {
            QMutexLocker lock(&state_.mutex);
            state_.hold = hold;
            if (!hold)
                held.swap(state_.held);
        }
        QDBusConnection bus(connectionName_);
        for (const QDBusMessage& reply : std::as_const(held))
            bus.send(reply);
    }
    // Inhibit is answered with an error, as by a service that cannot inhibit.
    void setRefuse(bool refuse)
    {
        QMutexLocker lock(&state_.mutex);
        state_.refuse = refuse;
    }

    int inhibitCalls() const { return read(&State::inhibitCalls); }
    int unInhibitCalls() const { return read(&State::unInhibitCalls); }
    // Inhibitions granted and not released.
    int liveCookies() const { return int(read(&State::live).size()); }
    // UnInhibit calls for a cookie that was not live: released twice, or never granted.
    int unknownCookies() const { return read(&State::unknownCookies); }
    QString lastApplicationName() const { return read(&State::applicationName); }
    QString lastReason() const { return read(&State::reason); }

private:
    static inline const QString kTestInterface = QStringLiteral("zelvorin.test.FakeScreenSaver");

    struct State {
        mutable QMutex mutex;
        QString connection;
        int delayMs = 0;
        bool hold = false;
        bool refuse = false;
        QList<QDBusMessage> held;
        int inhibitCalls = 0;
        int unInhibitCalls = 0;
        int unknownCookies = 0;
        quint32 nextCookie = 1000;
        QSet<quint32> live;
        QString applicationName;
        QString reason;
    };

    // The object on the bus. It lives in the fake's thread, where its timers run.
    class Object : public QDBusVirtualObject {
    public:
        explicit Object(State& state)
            : state_(state)
        {
        }

        QString introspect(const QString&) const override
        {
            return QStringLiteral(
                "<interface name=\"org.freedesktop.ScreenSaver\">"
                "<method name=\"Inhibit\"><arg name=\"application_name\" type=\"s\" direction=\"in\"/>"
                "<arg name=\"reason_for_inhibit\" type=\"s\" direction=\"in\"/>"
                "<arg name=\"cookie\" type=\"u\" direction=\"out\"/></method>"
                "<method name=\"UnInhibit\"><arg name=\"cookie\" type=\"u\" direction=\"in\"/></method>"
                "</interface>");
        }

        bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
        {
            if (message.type() != QDBusMessage::MethodCallMessage)
                return false;
            const QString member = message.member();
            if (message.interface() == kTestInterface && member == QStringLiteral("Sync")) {
                connection.send(message.createReply());
                return true;
            }
            if (message.interface() != kInterface)
                return false;
            const QList<QVariant> args = message.arguments();
            QMutexLocker lock(&state_.mutex);
            QDBusMessage reply;
            if (member == QStringLiteral("Inhibit") && message.signature() == QStringLiteral("ss")) {
                ++state_.inhibitCalls;
                state_.applicationName = args.at(0).toString();
                state_.reason = args.at(1).toString();
                if (state_.refuse) {
                    reply = message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                                     QStringLiteral("inhibition is not supported here"));
                } else {
                    const quint32 cookie = state_.nextCookie++;
                    state_.live.insert(cookie);
                    reply = message.createReply(QVariant::fromValue(cookie));
                }
            } else if (member == QStringLiteral("UnInhibit") && message.signature() == QStringLiteral("u")) {
                ++state_.unInhibitCalls;
                if (!state_.live.remove(args.at(0).toUInt()))
                    ++state_.unknownCookies;
                reply = message.createReply();
            } else {
                return false;
            }
            if (state_.hold) {
                state_.held.append(reply);
            } else if (state_.delayMs > 0) {
                // Hop to this object's thread first: the timer needs its event loop.
                const int delay = state_.delayMs;
                const QString name = state_.connection;
                QMetaObject::invokeMethod(this, [this, delay, name, reply] {
                    QTimer::singleShot(delay, this, [name, reply] { QDBusConnection(name).send(reply); });
                }, Qt::QueuedConnection);
            } else {
                connection.send(reply);
            }
            return true;
        }

    private:
        State& state_;
    };

    static int& instances()
    {
        static int count = 0;
        return count;
    }

    template <typename T>
    T read(T State::*field) const
    {
        QMutexLocker lock(&state_.mutex);
        return state_.*field;
    }

    QString connectionName_;
    State state_;
    std::unique_ptr<Object> object_;
    QThread thread_;
    bool started_ = false;
};
