#include "platform/widgets/application.h"

#include "platform/widgets/fonts.h"
#include "platform/widgets/form.h"

#include "resources/app_icon.h"

#include <QApplication>
#include <QHelpEvent>
#include <QMessageBox>
#include <QPalette>
#include <QPointer>
#include <QProxyStyle>
#include <QTextDocument>
#include <QToolTip>

using namespace Qt::StringLiterals;

TApplication* Application = nullptr;

// A hint is plain text. QToolTip renders anything that looks like markup, so such a text goes
// to it as the markup that shows exactly its characters (Qt's own conversion would turn
// ideographic spaces into narrow ones).
QString plainHint(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    return u"<p style=\"white-space:pre\">"_s + text.toHtmlEscaped() + u"</p>"_s;
}

// Shows a control's hint for kHintHidePause and lets the application's hint pause decide how
// long the pointer must rest first (Qt's tool-tip wake-up delay is a style hint).
class HintFilter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::ToolTip || !watched->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        if (widget->toolTip().isEmpty())
            return false; // Qt hands the event on to the parent, whose hint covers its children
        const auto* help = static_cast<QHelpEvent*>(event);
        QToolTip::showText(help->globalPos(), plainHint(widget->toolTip()), widget, QRect(),
                           TApplication::kHintHidePause);
        return true;
    }
};

namespace {

// Applies the hint pause through the style, where Qt looks it up.
class HintPauseStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_ToolTip_WakeUpDelay && Application)
            return Application->hintPause();
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

TApplication::TApplication(const char* programName)
    : programName_(programName)
{
    argv_[0] = programName_.data();
    if (!QCoreApplication::instance())
        ownedApp_ = std::make_unique<QApplication>(argc_, argv_);
    Application = this;
    setErrorReport([](const QString& message) { Application->ShowException(message); });
    QGuiApplication::setDesktopFileName(QStringLiteral(ZELVORIN_APP_ID));
    QGuiApplication::setWindowIcon(applicationIcon());
    mapFontFaces();
    QApplication::setStyle(new HintPauseStyle); // the application takes ownership
    hintFilter_ = std::make_unique<HintFilter>();
    qApp->installEventFilter(hintFilter_.get());
    hintColor_ = QToolTip::palette().color(QPalette::ToolTipBase);
}

TApplication::~TApplication()
{
    qApp->removeEventFilter(hintFilter_.get());
    // The forms go first, the newest first, while the Qt application still exists.
    while (!forms_.empty())
        forms_.pop_back();
    mainForm_ = nullptr;
    if (Application == this) {
        Application = nullptr;
        setErrorReport(nullptr);
    }
}

void TApplication::Initialize() {}

void TApplication::setTitle(const QString& title)
{
    title_ = title;
}

void TApplication::setHintColor(TColor colour)
{
    hintColor_ = QColor::fromRgb(colour);
    QPalette palette = QToolTip::palette();
    palette.setColor(QPalette::ToolTipBase, hintColor_);
    QToolTip::setPalette(palette);
}

void TApplication::setHintPause(int milliseconds)
{
    hintPause_ = milliseconds;
}

void TApplication::constructForm(TForm& form)
{
    form.runCreateHandler();
}

void TApplication::adoptForm(std::unique_ptr<TForm> form)
{
    TForm* raw = form.get();
    forms_.push_back(std::move(form));
    if (!mainForm_) {
        mainForm_ = raw;
        raw->winId(); // the native window exists from here on
    } else {
        raw->setOwner(mainForm_);
    }
}

int TApplication::Run()
{
    if (!mainForm_)
        return 0;
    mainForm_->Show();
    return QApplication::exec();
}

namespace {

bool nestedLoopsOn = true;

} // namespace

bool TApplication::nestedLoops()
{
    return nestedLoopsOn;
}

void TApplication::setNestedLoops(bool on)
{
    nestedLoopsOn = on;
}

void TApplication::Terminate()
{
    QCoreApplication::exit(0);
}

void TApplication::ShowException(const QString& message)
{
    QWidget* owner = QApplication::activeWindow();
    if (!owner)
        owner = QApplication::activeModalWidget();
    if (!owner)
        owner = mainForm_;
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, title_, errorReportText(message),
                                             QMessageBox::Ok, owner);
    box->setObjectName(u"ErrorReport"_s);
    box->setTextFormat(Qt::PlainText); // the message may quote what the user typed
    const auto giveFocusBack = [focus = QPointer<QWidget>(QApplication::focusWidget())] {
        if (focus && focus->window()->isVisible()) {
            activateShownWindow(focus->window());
            focus->setFocus(Qt::OtherFocusReason);
        }
    };
    if (nestedLoops()) {
        box->exec();
        giveFocusBack();
        return;
    }
    // Without a nested loop the report stays up, modal, after the handler's end, and the focus
    // goes back once it has closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    QObject::connect(box.get(), &QDialog::finished, box.get(), giveFocusBack);
    box.release()->show();
}
