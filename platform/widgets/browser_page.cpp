/*
 * Lets the web page follow the program. Outward, a window's first paint and the program's end each
 * call a hook that the page may have put on Module. Inward, the page calls zelvorinControls, which
 * walks the visible top-level windows and builds a JSON snapshot from the live widgets.
 * Text-change times reach that snapshot through a dynamic property on the edits, so
 * followTextChanges() must run after the edits exist and before the changes to be timed.
 */
#include "platform/widgets/browser_page.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <emscripten.h>
#include <emscripten/bind.h>

using namespace Qt::StringLiterals;

namespace {

// The page passes its hooks in the module's settings; a page without them is told nothing.
EM_JS(void, zelvorin_page_first_frame, (), {
    if (Module.zelvorinFirstFrame)
        Module.zelvorinFirstFrame();
});

EM_JS(void, zelvorin_page_program_ended, (), {
    if (Module.zelvorinEnded)
        Module.zelvorinEnded();
});

// Waits for the window's first paint: the paint is done when its update request has been
// handled, and the browser shows it at its next animation frame.
class FirstFrameWatch : public QObject {
public:
    explicit FirstFrameWatch(QWindow* window)
        : QObject(window)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose) {
            // The filter sees the event before the window does, so the hook waits for a zero
            // timer, which fires only after this event has been handled.
            QTimer::singleShot(0, this, [this] {
                zelvorin_page_first_frame();
                deleteLater();
            });
            // One report per watch: a second event arriving before the timer fires would otherwise
            // queue another.
            parent()->removeEventFilter(this);
        }
        // The window must still receive the event, or it would not paint.
        return false;
    }
};

// When an edit's text last changed, on the page's clock (performance.now()).
constexpr const char* kChangedAt = "zelvorinChangedAt";

QString shownText(const QWidget* widget)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(widget))
        return edit->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text();
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->text();
    if (const auto* group = qobject_cast<const QGroupBox*>(widget))
        return group->title();
    if (widget->isWindow())
        return widget->windowTitle();
    return QString();
}

QJsonObject describe(const QWidget* widget)
{
    const QPoint topLeft = widget->mapToGlobal(QPoint(0, 0));
    QJsonObject control{
        {u"name"_s, widget->objectName()},
        {u"class"_s, QString::fromLatin1(widget->metaObject()->className())},
        {u"text"_s, shownText(widget)},
        {u"x"_s, topLeft.x()},
        {u"y"_s, topLeft.y()},
        {u"width"_s, widget->width()},
        {u"height"_s, widget->height()},
        {u"enabled"_s, widget->isEnabled()},
        {u"window"_s, widget->window()->objectName()},
    };
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget); button && button->isCheckable())
        control.insert(u"checked"_s, button->isChecked());
    // A message box is a window, so shownText() gave its caption; the message replaces it here,
    // and the caption goes under title below.
    if (const auto* box = qobject_cast<const QMessageBox*>(widget))
        control.insert(u"text"_s, box->text());
    // The property is unset until a followed edit first changes, so changedAt is then left out
    // rather than sent as 0.
    if (const QVariant changedAt = widget->property(kChangedAt); changedAt.isValid())
        control.insert(u"changedAt"_s, changedAt.toDouble());
    if (widget->isWindow() && widget->windowHandle()) {
        // The frame takes in the window's decorations, while x, y, width and height above cover
        // only its inside.
        const QRect frame = widget->windowHandle()->frameGeometry();
        control.insert(u"title"_s, widget->windowTitle());
        control.insert(u"frame"_s, QJsonObject{{u"x"_s, frame.x()},
                                               {u"y"_s, frame.y()},
                                               {u"width"_s, frame.width()},
                                               {u"height"_s, frame.height()}});
    }
    return control;
}

} // namespace

namespace browserPage {

void reportFirstFrame(QWidget* window)
{
    // Creates the native window if there is none yet; without it windowHandle() would be null and
    // the watch would have nothing to filter.
    window->winId();
    new FirstFrameWatch(window->windowHandle());
}

void followTextChanges()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
            QObject::connect(edit, &QLineEdit::textChanged, edit,
                             [edit] { edit->setProperty(kChangedAt, emscripten_get_now()); });
        }
    }
}

void programEnded()
{
    zelvorin_page_program_ended();
}

std::string controlsAsJson()
{
    QJsonArray controls;
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible())
            continue;
        controls.append(describe(window));
        for (const QWidget* widget : window->findChildren<QWidget*>()) {
            // An unnamed button, such as a message box's OK, is still listed and can be told by
            // its text; other unnamed widgets are left out.
            const bool named =
                !widget->objectName().isEmpty() || qobject_cast<const QAbstractButton*>(widget);
            if (named && widget->isVisible())
                controls.append(describe(widget));
        }
    }
    return QJsonDocument(controls).toJson(QJsonDocument::Compact).toStdString();
}

} // namespace browserPage

EMSCRIPTEN_BINDINGS(zelvorin_page)
{
    emscripten::function("zelvorinControls", &browserPage::controlsAsJson);
}
