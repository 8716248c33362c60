#pragma once

// Drives a modal window from code queued before it opens: the queued step runs inside the
// modal loop, once the window is up.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace modal {

// What an error report showed.
struct Report {
    QString title;
    QString text;
    Qt::TextFormat format = Qt::AutoText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    int buttons = 0;
    QWidget* owner = nullptr;
    bool seen = false;
};

// Owns the polls a test queues. Each poll is a timer of its own, a child of the driver, so
// stop() in the test's cleanup() (or the driver's end) drops every poll still waiting: none
// outlives its test to press a later test's window or to write into a finished test's frame.
class Driver : public QObject {
public:
    using QObject::QObject;

    // Runs `step` with the modal widget of type W as soon as one is up (polled every 10 ms, at
    // most about 5 s, after which the step is dropped and the test fails on its own checks).
    template <typename W> void whenUp(std::function<void(W*)> step, int tries = 500)
    {
        auto* poll = new QTimer(this);
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, poll, [poll, step = std::move(step), tries]() mutable {
            auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
            const bool up = w && w->isVisible();
            if (up || --tries <= 0) {
                poll->stop(); // before the step, whose own event loops would fire it again
                poll->deleteLater();
            }
            if (up)
                step(w);
        });
        poll->start();
    }

    // Records the next error report into `report` and presses its OK button.
    void acceptNextReport(Report& report)
    {
        whenUp<QMessageBox>([&report](QMessageBox* box) {
            report.title = box->windowTitle();
            report.text = box->text();
            report.format = box->textFormat();
            report.icon = box->icon();
            report.buttons = static_cast<int>(box->buttons().size());
            report.owner = box->parentWidget();
            report.seen = true;
            box->button(QMessageBox::Ok)->click();
        });
    }

    // Drops every poll still waiting for its window.
    void stop() { qDeleteAll(findChildren<QTimer*>(Qt::FindDirectChildrenOnly)); }
};

} // namespace modal
