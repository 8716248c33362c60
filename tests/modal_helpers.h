#pragma once

// Drives a modal window from code queued before it opens: the queued step runs inside the
// modal loop, once the window is up.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <functional>

namespace modal {

// Runs `step` with the modal widget of type W as soon as one is up (polled every 10 ms, at most
// about 5 s, after which the step is dropped and the test fails on its own checks).
template <typename W>
void whenUp(std::function<void(W*)> step, int triesLeft = 500)
{
    QTimer::singleShot(10, [step = std::move(step), triesLeft] {
        if (auto* w = dynamic_cast<W*>(QApplication::activeModalWidget()); w && w->isVisible()) {
            step(w);
            return;
        }
        if (triesLeft > 0)
            whenUp<W>(step, triesLeft - 1);
    });
}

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

// Records the next error report and presses its OK button.
inline void acceptNextReport(Report& report)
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

} // namespace modal
