#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVirtualObject>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <QString>
#include <QThread>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

// Stand-ins for the desktop services that keep the screen on, for tests on a private session bus
// (run them under dbus-run-session): the desktop's org.freedesktop.ScreenSaver and the desktop
// portal's org.freedesktop.portal.Inhibit. Each answers from a thread and a bus connection of
// its own, so it keeps answering while the test's GUI thread waits for it, and counts what it is
// asked. It can be slow, hang or refuse. Unlike a real service it keeps an inhibition when its
// client disconnects: a test sees only what the client released.
class FakeInhibitService {
public:
    enum class Kind { ScreenSaver, Portal };

    ~FakeInhibitService()
    {
        if (started_) {
            QDBusConnection bus(connectionName_);
            bus.unregisterService(api().service);
            bus.unregisterObject(api().path, QDBusConnection::UnregisterTree);
        }
        QDBusConnection::disconnectFromBus(connectionName_);
        thread_.quit();
        thread_.wait();
    }

    FakeInhibitService(const FakeInhibitService&) = delete;
    FakeInhibitService& operator=(const FakeInhibitService&) = delete;

    // Takes the service's name on the session bus; false without a bus or when the name is
    // someone else's already (a real desktop's bus).
    bool start()
    {
        // Registered from the object's own thread, where Qt's D-Bus code gives it helpers.
        QMetaObject::invokeMethod(
            object_.get(), [this] { started_ = registerOnBus(); }, Qt::BlockingQueuedConnection);
        return started_;
    }

    // Returns once every call that `client` has sent to the service so far has been counted:
    // the calls of one connection arrive in order, and this one is answered at once.
    void sync(const QDBusConnection& client) const
    {
        client.call(QDBusMessage::createMethodCall(api().service, api().path, kTestInterface,
                                                   QStringLiteral("Sync")));
    }

    // Answers this much later than asked (a slow service).
    void setReplyDelay(int milliseconds) { write(&State::delayMs, milliseconds); }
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
    void setRefuse(bool refuse) { write(&State::refuse, refuse); }
    // Called, from the service's thread, with a line for every call it answers.
    void setLog(std::function<void(const QString&)> log) { write(&State::log, std::move(log)); }

    int inhibitCalls() const { return read(&State::inhibitCalls); }
    // UnInhibit, or the portal request's Close.
    int releaseCalls() const { return read(&State::releaseCalls); }
    // Inhibitions granted and not released.
    int liveInhibitions() const { return int(read(&State::live).size()); }
    // Releases of an inhibition that was not live: released twice, or never granted.
    int unknownReleases() const { return read(&State::unknownReleases); }
    QString lastApplicationName() const { return read(&State::applicationName); }
    QString lastReason() const { return read(&State::reason); }
    // The portal's parent window and flags.
    QString lastWindow() const { return read(&State::window); }
    uint lastFlags() const { return read(&State::flags); }

protected:
    explicit FakeInhibitService(Kind kind)
        : connectionName_(QStringLiteral("fake-inhibit-service-%1").arg(++instances()))
    {
        state_.kind = kind;
        state_.connection = connectionName_;
        object_ = std::make_unique<Object>(state_);
        thread_.setObjectName(QStringLiteral("fake desktop service"));
        object_->moveToThread(&thread_);
        thread_.start();
    }

private:
    static inline const QString kTestInterface = QStringLiteral("zelvorin.test.FakeInhibitService");

    struct Api {
        QString service;
        QString path;
        QString interface;
        QString introspection;
    };

    static const Api& apiOf(Kind kind)
    {
        static const Api screenSaver{
            QStringLiteral("org.freedesktop.ScreenSaver"), QStringLiteral("/org/freedesktop/ScreenSaver"),
            QStringLiteral("org.freedesktop.ScreenSaver"),
            QStringLiteral("<interface name=\"org.freedesktop.ScreenSaver\">"
                           "<method name=\"Inhibit\"><arg type=\"s\" direction=\"in\"/>"
                           "<arg type=\"s\" direction=\"in\"/><arg type=\"u\" direction=\"out\"/></method>"
                           "<method name=\"UnInhibit\"><arg type=\"u\" direction=\"in\"/></method>"
                           "</interface>")};
        static const Api portal{
            QStringLiteral("org.freedesktop.portal.Desktop"),
            QStringLiteral("/org/freedesktop/portal/desktop"),
            QStringLiteral("org.freedesktop.portal.Inhibit"),
            QStringLiteral("<interface name=\"org.freedesktop.portal.Inhibit\">"
                           "<method name=\"Inhibit\"><arg type=\"s\" direction=\"in\"/>"
                           "<arg type=\"u\" direction=\"in\"/><arg type=\"a{sv}\" direction=\"in\"/>"
                           "<arg type=\"o\" direction=\"out\"/></method></interface>")};
        return kind == Kind::Portal ? portal : screenSaver;
    }
    const Api& api() const { return apiOf(state_.kind); }

    bool registerOnBus()
    {
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_);
        // The portal's request objects live below its own path.
        const auto mode =
            state_.kind == Kind::Portal ? QDBusConnection::SubPath : QDBusConnection::SingleNode;
        if (!bus.isConnected() || !bus.registerVirtualObject(api().path, object_.get(), mode))
            return false;
        if (!bus.registerService(api().service)) {
            bus.unregisterObject(api().path);
            return false;
        }
        return true;
    }

    struct State {
        mutable QMutex mutex;
        Kind kind = Kind::ScreenSaver;
        QString connection;
        int delayMs = 0;
        bool hold = false;
        bool refuse = false;
        std::function<void(const QString&)> log;
        QList<QDBusMessage> held;
        int inhibitCalls = 0;
        int releaseCalls = 0;
        int unknownReleases = 0;
        quint32 nextToken = 1000;
        QSet<QString> live;
        QString applicationName;
        QString reason;
        QString window;
        uint flags = 0;
    };

    // The object on the bus. It lives in the fake's thread, where its timers run.
    class Object : public QDBusVirtualObject {
    public:
        explicit Object(State& state)
            : state_(state)
        {}

        QString introspect(const QString& path) const override
        {
            return path == apiOf(state_.kind).path ? apiOf(state_.kind).introspection : QString();
        }

        bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
        {
            if (message.type() != QDBusMessage::MethodCallMessage)
                return false;
            if (message.interface() == kTestInterface && message.member() == QStringLiteral("Sync")) {
                connection.send(message.createReply());
                return true;
            }
            QMutexLocker lock(&state_.mutex);
            const QDBusMessage reply = answer(message);
            if (reply.type() == QDBusMessage::InvalidMessage)
                return false;
            if (state_.log)
                state_.log(describe(message));
            if (state_.hold) {
                state_.held.append(reply);
            } else if (state_.delayMs > 0) {
                // Hop to this object's thread first: the timer needs its event loop.
                const int delay = state_.delayMs;
                const QString name = state_.connection;
                QMetaObject::invokeMethod(
                    this,
                    [this, delay, name, reply] {
                        QTimer::singleShot(delay, this, [name, reply] { QDBusConnection(name).send(reply); });
                    },
                    Qt::QueuedConnection);
            } else {
                connection.send(reply);
            }
            return true;
        }

    private:
        // The reply to a call of the service's interface; an invalid message for anything else.
        QDBusMessage answer(const QDBusMessage& message)
        {
            const Api& api = apiOf(state_.kind);
            const QList<QVariant> args = message.arguments();
            const QString member = message.member();
            const bool portal = state_.kind == Kind::Portal;
            if (message.interface() == api.interface && member == QStringLiteral("Inhibit")
                && message.signature() == (portal ? QStringLiteral("sua{sv}") : QStringLiteral("ss"))) {
                ++state_.inhibitCalls;
                if (portal) {
                    state_.window = args.at(0).toString();
                    state_.flags = args.at(1).toUInt();
                    state_.reason =
                        qdbus_cast<QVariantMap>(args.at(2)).value(QStringLiteral("reason")).toString();
                } else {
                    state_.applicationName = args.at(0).toString();
                    state_.reason = args.at(1).toString();
                }
                if (state_.refuse)
                    return message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                                    QStringLiteral("inhibition is not supported here"));
                const quint32 token = state_.nextToken++;
                if (!portal) {
                    state_.live.insert(QString::number(token));
                    return message.createReply(QVariant::fromValue(token));
                }
                const QString request = api.path + QStringLiteral("/request/client/t%1").arg(token);
                state_.live.insert(request);
                return message.createReply(QVariant::fromValue(QDBusObjectPath(request)));
            }
            QString released;
            if (!portal && message.interface() == api.interface && member == QStringLiteral("UnInhibit")
                && message.signature() == QStringLiteral("u"))
                released = QString::number(args.at(0).toUInt());
            else if (portal && message.interface() == QStringLiteral("org.freedesktop.portal.Request")
                     && member == QStringLiteral("Close") && message.path() != api.path)
                released = message.path();
            else
                return QDBusMessage();
            ++state_.releaseCalls;
            if (!state_.live.remove(released))
                ++state_.unknownReleases;
            return message.createReply();
        }

        static QString describe(const QDBusMessage& message)
        {
            QStringList parts{message.member(), message.path()};
            for (const QVariant& arg : message.arguments()) {
                if (arg.canConvert<QDBusArgument>())
                    parts << QStringLiteral("reason=")
                                 + qdbus_cast<QVariantMap>(arg).value(QStringLiteral("reason")).toString();
                else
                    parts << arg.toString();
            }
            return parts.join(u' ');
        }

        State& state_;
    };

    static int& instances()
    {
        static int count = 0;
        return count;
    }

    template <typename T> T read(T State::*field) const
    {
        QMutexLocker lock(&state_.mutex);
        return state_.*field;
    }
    template <typename T> void write(T State::*field, T value)
    {
        QMutexLocker lock(&state_.mutex);
        state_.*field = std::move(value);
    }

    QString connectionName_;
    State state_;
    std::unique_ptr<Object> object_;
    QThread thread_;
    bool started_ = false;
};

class FakeScreenSaver : public FakeInhibitService {
public:
    FakeScreenSaver()
        : FakeInhibitService(Kind::ScreenSaver)
    {}
};

class FakePortal : public FakeInhibitService {
public:
    FakePortal()
        : FakeInhibitService(Kind::Portal)
    {}
};

Q_DECLARE_METATYPE(FakeInhibitService::Kind)

// The stand-in of `kind`, not yet started.
inline std::unique_ptr<FakeInhibitService> makeFakeService(FakeInhibitService::Kind kind)
{
    if (kind == FakeInhibitService::Kind::Portal)
        return std::make_unique<FakePortal>();
    return std::make_unique<FakeScreenSaver>();
}
