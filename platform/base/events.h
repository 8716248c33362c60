#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The shapes of the event slots that forms wire to their member handlers. The sender is the
// control that raised the event.
using TObject = QObject;
using TShiftState = Qt::KeyboardModifiers;
using TNotifyEvent = std::function<void(TObject* Sender)>;
using TKeyEvent = std::function<void(TObject* Sender, quint16& Key, TShiftState Shift)>;

// Calls an event handler through the one guard of the platform: an error that escapes the
// handler ends it there and is shown by the application's default error report. No exception
// ever goes on into Qt. Returns false when the handler ended with an error.
bool invokeHandler(const std::function<void()>& handler);

// Raises a notify event if a handler is wired to it.
inline bool raiseEvent(const TNotifyEvent& event, TObject* sender)
{
    return !event || invokeHandler([&] { event(sender); });
}

// Where the guard sends the message of an error that ended a handler: the application object's
// default error report, which sets it while it lives. nullptr: a warning in the log.
using ErrorReportFunction = void (*)(const QString& message);
void setErrorReport(ErrorReportFunction report);

// The error report's text: the message, with a full stop added when it is not empty and its last
// character comes after "." in code order (any letter, digit or Japanese character does).
QString errorReportText(const QString& message);

// The modal results the program meets.
constexpr int mrNone = 0;
constexpr int mrCancel = 2;
