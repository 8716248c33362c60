#pragma once

// Changes a monitor of Qt's offscreen platform while the program runs, as a projector that
// switches a laptop's resolution, or a change of the desktop's scaling, does; and puts the
// monitors back as they were when it ends, so the next test starts on the suite's own.

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QRect>
#include <QString>
#include <qpa/qplatformnativeinterface.h>
#include <qpa/qwindowsysteminterface.h>

class MonitorChanges {
public:
    MonitorChanges()
    {
        if (native_) {
            get_ = reinterpret_cast<Get>(native_->nativeResourceForIntegration("configuration"));
            set_ = reinterpret_cast<Set>(native_->nativeResourceForIntegration("setConfiguration"));
        }
        if (get_ && set_)
            original_ = get_(native_);
    }
    ~MonitorChanges() { undo(); }
    MonitorChanges(const MonitorChanges&) = delete;
    MonitorChanges& operator=(const MonitorChanges&) = delete;

    // Whether the platform takes changes (only the offscreen platform does).
    bool available() const { return get_ && set_; }

    // Gives the monitor `name` a new resolution, in device pixels, and a new logical density
    // (96 is the desktop's 100 %, 192 its 200 %).
    void change(const QString& name, const QSize& resolution, int logicalDpi)
    {
        QJsonObject configuration = get_(native_);
        QJsonArray monitors = configuration[u"screens"].toArray();
        for (auto&& entry : monitors) {
            QJsonObject monitor = entry.toObject();
            if (monitor[u"name"].toString() != name)
                continue;
            monitor[u"width"] = resolution.width();
            monitor[u"height"] = resolution.height();
            monitor[u"logicalDpi"] = logicalDpi;
            entry = monitor;
        }
        configuration[u"screens"] = monitors;
        apply(configuration);
        changed_ = true;
    }

    // Puts the monitors back as they were.
    void undo()
    {
        if (changed_)
            apply(original_);
        changed_ = false;
    }

private:
    // Qt knows of the change when this returns; what the windows do about it comes after.
    void apply(const QJsonObject& configuration)
    {
        set_(configuration, native_);
        QWindowSystemInterface::flushWindowSystemEvents();
    }

    using Get = QJsonObject (*)(QPlatformNativeInterface*);
    using Set = void (*)(const QJsonObject&, QPlatformNativeInterface*);

    QPlatformNativeInterface* native_ = QGuiApplication::platformNativeInterface();
    Get get_ = nullptr;
    Set set_ = nullptr;
    QJsonObject original_;
    bool changed_ = false;
};
