// Drives the real program from outside, as a screen reader would: through the accessibility
// bus (AT-SPI), by the accessible names of its controls. On a compositor without an input seat
// it is the only way in, and on any compositor it acts without input events, which would count
// as user activity. One command a run; each waits for what it needs, up to 30 seconds:
//   press NAME           the first action of the shown control NAME (press, toggle), without
//                        waiting for its handler, which may open a modal window
//   wait NAME            until a control NAME is shown
//   wait-gone NAME       until no control NAME is shown
//   wait-text NAME TEXT  until the text of the shown control NAME reads TEXT
//   wait-change NAME TEXT  until the text of the shown control NAME no longer reads TEXT
//   text NAME            prints the text of the shown control NAME
//   children NAME        prints the names of the shown control NAME's children, one a line
// The program is the application named "zelvorin" on the session's accessibility bus.

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDeadlineTimer>
#include <QStringList>
#include <QTextStream>
#include <QThread>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

constexpr int kPatienceMs = 30000;
constexpr int kPollMs = 100;
constexpr int kCallTimeoutMs = 5000;
constexpr uint kStateShowing = 25; // AT-SPI's state numbers
constexpr auto kAccessible = "org.a11y.atspi.Accessible";

struct Node {
    QString service;
    QString path;
};

[[noreturn]] void fail(const QString& why)
{
    QTextStream(stderr) << "atspi_driver: " << why << '\n';
    std::exit(1);
}

// The accessibility bus, whose address the session bus gives.
QDBusConnection accessibilityBus()
{
    QDBusMessage ask = QDBusMessage::createMethodCall(u"org.a11y.Bus"_s, u"/org/a11y/bus"_s,
                                                      u"org.a11y.Bus"_s, u"GetAddress"_s);
    const QDeadlineTimer deadline(kPatienceMs);
    for (;;) {
        const QDBusMessage reply = QDBusConnection::sessionBus().call(ask, QDBus::Block, kCallTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage) {
            QDBusConnection bus =
                QDBusConnection::connectToBus(reply.arguments().value(0).toString(), u"a11y"_s);
            if (bus.isConnected())
                return bus;
            QDBusConnection::disconnectFromBus(u"a11y"_s); // else the next try gets this one again
        }
        if (deadline.hasExpired())
            fail(u"no accessibility bus on the session bus"_s);
        QThread::msleep(kPollMs);
    }
}

QDBusMessage call(const Node& node, const char* interface, const QString& method,
                  const QVariantList& arguments = {})
{
    QDBusMessage message =
        QDBusMessage::createMethodCall(node.service, node.path, QLatin1StringView(interface), method);
    message.setArguments(arguments);
    return QDBusConnection(u"a11y"_s).call(message, QDBus::Block, kCallTimeoutMs);
}

QList<Node> children(const Node& node)
{
    QList<Node> result;
    const QDBusMessage reply = call(node, kAccessible, u"GetChildren"_s);
    if (reply.type() != QDBusMessage::ReplyMessage)
        return result;
    const auto list = reply.arguments().value(0).value<QDBusArgument>();
    list.beginArray();
    while (!list.atEnd()) {
        Node child;
        QDBusObjectPath path;
        list.beginStructure();
        list >> child.service >> path;
        list.endStructure();
        child.path = path.path();
        result.append(child);
    }
    list.endArray();
    return result;
}

QString name(const Node& node)
{
    const QDBusMessage reply =
        call(node, "org.freedesktop.DBus.Properties", u"Get"_s, {QLatin1StringView(kAccessible), u"Name"_s});
    return reply.arguments().value(0).value<QDBusVariant>().variant().toString();
}

bool showing(const Node& node)
{
    const QDBusMessage reply = call(node, kAccessible, u"GetState"_s);
    const auto words = qdbus_cast<QList<uint>>(reply.arguments().value(0));
    return !words.isEmpty() && (words.first() & (1u << kStateShowing));
}

// The program's root, found among the applications the registry knows.
std::optional<Node> program()
{
    const Node desktop{u"org.a11y.atspi.Registry"_s, u"/org/a11y/atspi/accessible/root"_s};
    for (const Node& application : children(desktop)) {
        if (name(application) == u"zelvorin"_s)
            return application;
    }
    return std::nullopt;
}

// The first control named `wanted` in the shown windows, depth first; hidden windows and
// controls are passed over with all they hold.
std::optional<Node> findShown(const Node& node, const QString& wanted)
{
    for (const Node& child : children(node)) {
        if (!showing(child))
            continue;
        if (name(child) == wanted)
            return child;
        if (auto found = findShown(child, wanted))
            return found;
    }
    return std::nullopt;
}

std::optional<Node> lookUp(const QString& wanted)
{
    const auto root = program();
    return root ? findShown(*root, wanted) : std::nullopt;
}

QString text(const Node& node)
{
    return call(node, "org.a11y.atspi.Text", u"GetText"_s, {0, -1}).arguments().value(0).toString();
}

// Polls `test` until it holds: false when it still does not after kPatienceMs.
template <typename Test> bool waitFor(Test test)
{
    const QDeadlineTimer deadline(kPatienceMs);
    while (!test()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kPollMs);
    }
    return true;
}

Node waitShown(const QString& wanted)
{
    std::optional<Node> found;
    if (!waitFor([&] { return (found = lookUp(wanted)).has_value(); }))
        fail(u"no control named '"_s + wanted + u"' is shown"_s);
    return *found;
}

// Sends the action with no reply expected: a handler that opens a modal window answers only
// once that window has closed. A call to the bus itself afterwards returns once the bus has the
// action, which leaves before it on the same connection.
void press(const Node& node)
{
    QDBusMessage action =
        QDBusMessage::createMethodCall(node.service, node.path, u"org.a11y.atspi.Action"_s, u"DoAction"_s);
    action.setArguments({0});
    QDBusConnection bus(u"a11y"_s);
    if (!bus.send(action))
        fail(u"could not send the action"_s);
    call({u"org.freedesktop.DBus"_s, u"/org/freedesktop/DBus"_s}, "org.freedesktop.DBus.Peer", u"Ping"_s);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    const QString target = args.value(1);
    if (target.isEmpty())
        fail(u"usage: atspi_driver press|wait|wait-gone|wait-text|wait-change|text|children NAME [TEXT]"_s);
    accessibilityBus();
    QTextStream out(stdout);
    if (command == u"press"_s) {
        press(waitShown(target));
    } else if (command == u"wait"_s) {
        waitShown(target);
    } else if (command == u"wait-gone"_s) {
        if (!waitFor([&] { return !lookUp(target); }))
            fail(u"'"_s + target + u"' is still shown"_s);
    } else if (command == u"wait-text"_s) {
        const QString expected = args.value(2);
        QString last;
        const bool read = waitFor([&] {
            const auto node = lookUp(target);
            last = node ? text(*node) : u"(not shown)"_s;
            return node && last == expected;
        });
        if (!read)
            fail(u"'"_s + target + u"' reads '"_s + last + u"', not '"_s + expected + u"'"_s);
    } else if (command == u"wait-change"_s) {
        const QString old = args.value(2);
        const bool changed = waitFor([&] {
            const auto node = lookUp(target);
            return node && text(*node) != old;
        });
        if (!changed)
            fail(u"'"_s + target + u"' still reads '"_s + old + u"'"_s);
    } else if (command == u"text"_s) {
        out << text(waitShown(target)) << '\n';
    } else if (command == u"children"_s) {
        for (const Node& child : children(waitShown(target)))
            out << name(child) << '\n';
    } else {
        fail(u"unknown command "_s + command);
    }
    return 0;
}
