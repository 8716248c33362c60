#pragma once

#include <QObject>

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
