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
#include <QStringList>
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
//
// The portal, like a real one, answers Inhibit with the handle of a request object at
// /org/freedesktop/portal/desktop/request/SENDER/TOKEN (the caller's handle_token, or a token of
// its own), and then tells the outcome in the request's Response signal: 0 by default.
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
    // The Inhibit calls that the stand-in of `kind` on `client`'s bus has counted, asked from
    // any process; -1 without one.
    static int countedInhibitCalls(const QDBusConnection& client, Kind kind)
    {
        const QDBusMessage reply = client.call(QDBusMessage::createMethodCall(
            apiOf(kind).service, apiOf(kind).path, kTestInterface, QStringLiteral("InhibitCalls")));
        return reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toInt() : -1;
    }

    // The portal's Response to a request that is not refused outright: 0 grants it, 1 or 2
    // refuse it (the request is gone then), kNoResponse sends none (as after a refusal by the
    // permission store: the request stays until it is closed).
    static constexpr int kNoResponse = -1;
    void setResponse(int response) { write(&State::response, response); }
    // The portal sends the Response before the reply to Inhibit.
    void setResponseFirst(bool first) { write(&State::responseFirst, first); }
    // The portal names its requests itself, as an older one does, whatever the caller's token.
    void setIgnoreHandleToken(bool ignore) { write(&State::ignoreHandleToken, ignore); }

    // Answers Inhibit, and sends the portal's Response, this much later than asked (a service
    // slow to grant); the release is answered at once.
    void setInhibitDelay(int milliseconds) { write(&State::inhibitDelayMs, milliseconds); }
    // While on, answers are kept back (a hung service); switching it off sends them, in order.
    void setHoldReplies(bool hold)
    {
        write(&State::hold, hold);
        flush();
    }
    // While on, the portal keeps its Responses back, and what it sends after them.
    void setHoldResponses(bool hold)
    {
        write(&State::holdResponses, hold);
        flush();
    }
    // Inhibit is answered with an error, as by a service that cannot inhibit.
    void setRefuse(bool refuse) { write(&State::refuse, refuse); }
    // Called, from the service's thread, with a line for every call it answers.
    void setLog(std::function<void(const QString&)> log) { write(&State::log, std::move(log)); }

    int inhibitCalls() const { return read(&State::inhibitCalls); }
    // UnInhibit, or the portal request's Close.
    int releaseCalls() const { return read(&State::releaseCalls); }
    // Inhibitions granted and not released; the portal's requests that are not refused and not
    // closed, granted or not.
    int liveInhibitions() const { return int(read(&State::live).size()); }
    // The portal's live requests' paths; the screen saver's live cookies.
    QStringList liveRequests() const { return read(&State::live).values(); }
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
        // Each stand-in hands out cookies of its own, so that one never takes another's for its own.
        state_.nextToken = 1000 * quint32(instances());
        object_ = std::make_unique<Object>(state_);
        thread_.setObjectName(QStringLiteral("fake desktop service"));
        object_->moveToThread(&thread_);
        thread_.start();
    }

private:
    static inline const QString kTestInterface = QStringLiteral("zelvorin.test.FakeInhibitService");
    static inline const QString kRequestInterface = QStringLiteral("org.freedesktop.portal.Request");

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
        int inhibitDelayMs = 0;
        bool hold = false;
        bool holdResponses = false;
        bool refuse = false;
        int response = 0;
        bool responseFirst = false;
        bool ignoreHandleToken = false;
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
            QMutexLocker lock(&state_.mutex);
            if (message.interface() == kTestInterface) {
                if (message.member() == QStringLiteral("Sync"))
                    connection.send(message.createReply());
                else if (message.member() == QStringLiteral("InhibitCalls"))
                    connection.send(message.createReply(state_.inhibitCalls));
                else
                    return false;
                return true;
            }
            const QList<QDBusMessage> answers = answer(message);
            if (answers.isEmpty())
                return false;
            if (state_.log)
                state_.log(describe(message));
            if (state_.inhibitDelayMs > 0 && message.member() == QStringLiteral("Inhibit") && !state_.hold) {
                // Hop to this object's thread first: the timer needs its event loop.
                const int delay = state_.inhibitDelayMs;
                QMetaObject::invokeMethod(
                    this,
                    [this, delay, answers] {
                        QTimer::singleShot(delay, this, [this, answers] {
                            QMutexLocker later(&state_.mutex);
                            sendAll(state_, answers);
                        });
                    },
                    Qt::QueuedConnection);
            } else {
                state_.held.append(answers);
                sendAll(state_, takeUnheld(state_));
            }
            return true;
        }

        // Sends `messages`, in order; a Response only while its request is still there.
        static void sendAll(State& state, const QList<QDBusMessage>& messages)
        {
            const QDBusConnection bus(state.connection);
            for (const QDBusMessage& message : messages) {
                if (message.type() != QDBusMessage::SignalMessage) {
                    bus.send(message);
                } else if (state.live.contains(message.path())) {
                    // A refused request is gone; a granted one stays until it is closed.
                    if (message.arguments().at(0).toUInt() != 0)
                        state.live.remove(message.path());
                    bus.send(message);
                }
            }
        }

        // The held messages that may go now: the first ones up to the first that is still held.
        static QList<QDBusMessage> takeUnheld(State& state)
        {
            qsizetype free = 0;
            for (; free < state.held.size() && !state.hold; ++free) {
                if (state.holdResponses && state.held.at(free).type() == QDBusMessage::SignalMessage)
                    break;
            }
            QList<QDBusMessage> ready = state.held.mid(0, free);
            state.held.remove(0, free);
            return ready;
        }

    private:
        // The reply to a call of the service's interface, and the portal's Response after it or
        // before it; nothing for anything else.
        QList<QDBusMessage> answer(const QDBusMessage& message)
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
                    return {
                        message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                                 QStringLiteral("inhibition is not supported here"))};
                const quint32 token = state_.nextToken++;
                if (!portal) {
                    state_.live.insert(QString::number(token));
                    return {message.createReply(QVariant::fromValue(token))};
                }
                const QString request = requestPath(message, args.at(2), token);
                state_.live.insert(request);
                QList<QDBusMessage> answers{
                    message.createReply(QVariant::fromValue(QDBusObjectPath(request)))};
                if (state_.response != kNoResponse) {
                    QDBusMessage response = QDBusMessage::createTargetedSignal(
                        message.service(), request, kRequestInterface, QStringLiteral("Response"));
                    response << uint(state_.response) << QVariantMap();
                    answers.insert(state_.responseFirst ? 0 : 1, response);
                }
                return answers;
            }
            QString released;
            if (!portal && message.interface() == api.interface && member == QStringLiteral("UnInhibit")
                && message.signature() == QStringLiteral("u"))
                released = QString::number(args.at(0).toUInt());
            else if (portal && message.interface() == kRequestInterface && member == QStringLiteral("Close")
                     && message.path() != api.path)
                released = message.path();
            else
                return {};
            ++state_.releaseCalls;
            if (!state_.live.remove(released))
                ++state_.unknownReleases;
            return {message.createReply()};
        }

        // Where the portal puts the request: the caller's unique name without the ':' and with
        // '_' for '.', then the caller's handle_token or a token of the portal's own.
        QString requestPath(const QDBusMessage& message, const QVariant& options, quint32 serial) const
        {
            QString token = qdbus_cast<QVariantMap>(options).value(QStringLiteral("handle_token")).toString();
            if (token.isEmpty() || state_.ignoreHandleToken)
                token = QStringLiteral("t%1").arg(serial);
            const QString sender = message.service().mid(1).replace(u'.', u'_');
            return apiOf(state_.kind).path + QStringLiteral("/request/") + sender + u'/' + token;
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
    // Sends what the holds no longer keep back.
    void flush()
    {
        QMutexLocker lock(&state_.mutex);
        Object::sendAll(state_, Object::takeUnheld(state_));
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
