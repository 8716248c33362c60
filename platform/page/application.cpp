#include "platform/page/application.h"

#include "platform/page/control.h"
#include "platform/page/error_report.h"
#include "platform/page/fonts.h"
#include "platform/page/form.h"
#include "platform/page/pointer_press.h"

#include <QCoreApplication>

using emscripten::val;
using namespace Qt::StringLiterals;

TApplication* Application = nullptr;

namespace {

// Calls the page's hook of that name, which it passes in the module's settings, if it has one.
void tellPage(const char* hook)
{
    const val function = val::module_property(hook);
    if (function.typeOf().as<std::string>() == "function")
        function();
}

// The room kept between a hint and the pointer, in the page's pixels.
constexpr double kHintBelowPointer = 20;

} // namespace

TApplication::TApplication(const char* programName)
    : programName_(programName)
{
    argv_[0] = programName_.data();
    if (!QCoreApplication::instance())
        ownedApp_ = std::make_unique<QCoreApplication>(argc_, argv_);
    Application = this;
    setErrorReport([](const QString& message) { Application->ShowException(message); });

    val root = page::document().call<val>("getElementById", val("program"));
    if (root.isNull()) {
        root = page::document().call<val>("createElement", val("div"));
        root.set("id", val("program"));
        page::document()["body"].call<void>("appendChild", root);
    }
    root_ = std::make_unique<Element>(root);
    pointerPresses::followPage(*root_);
    // A press on nothing that takes it (the page around the windows, a label, a dialog's title
    // bar) leaves the focus where it is, as it does in a desktop window, and selects no text; a
    // long press brings up no menu.
    root_->listen("pointerdown", [](const val& event) { event.call<void>("preventDefault"); });
    root_->listen("contextmenu", [](const val& event) { event.call<void>("preventDefault"); });
    document_ = std::make_unique<Element>(page::document());
    document_->listen(
        "keydown", [this](const val& event) { keyOutside(event); }, true);
    window_ = std::make_unique<Element>(page::window());
    window_->listen("resize", [this](const val&) { fitForms(); });

    hintWait_.setSingleShot(true);
    QObject::connect(&hintWait_, &QTimer::timeout, &hintWait_, [this] { showHint(); });
    hintShown_.setSingleShot(true);
    hintShown_.setInterval(kHintHidePause);
    QObject::connect(&hintShown_, &QTimer::timeout, &hintShown_, [this] { hideHint(hintControl_); });
}

TApplication::~TApplication()
{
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
    hintColor_ = colour;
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
    if (!mainForm_)
        mainForm_ = raw;
    else
        raw->setOwner(mainForm_);
}

int TApplication::Run()
{
    if (!mainForm_)
        return 0;
    mainForm_->Show();
    tellPage("zelvorinFirstFrame");
    // On the page this hands the event loop to the browser and returns no more.
    return QCoreApplication::exec();
}

void TApplication::Terminate()
{
    // The browser's loop never ends and nothing comes after it: the program ends here, as it does
    // after its loop on a desktop, by destroying its forms, newest first.
    QTimer::singleShot(0, QCoreApplication::instance(), [this] {
        hideHint(hintControl_);
        errorReport_.reset();
        while (!forms_.empty())
            forms_.pop_back();
        mainForm_ = nullptr;
        tellPage("zelvorinEnded");
    });
}

void TApplication::ShowException(const QString& message)
{
    if (!errorReport_)
        errorReport_ = std::make_unique<ErrorReport>(*root_);
    errorReport_->fit(mainForm_ ? mainForm_->scale() : 1.0);
    errorReport_->show(title_, errorReportText(message));
}

void TApplication::fitForms()
{
    for (const auto& form : forms_) {
        if (form->isVisible())
            form->fit();
    }
    if (errorReport_)
        errorReport_->fit(mainForm_ ? mainForm_->scale() : 1.0);
}

void TApplication::keyOutside(const val& event)
{
    if (errorReport_ && errorReport_->isVisible())
        return;
    TForm* top = nullptr;
    for (const auto& form : forms_) {
        if (form->isVisible() && (form->owner() || !top))
            top = form.get();
    }
    if (top && !top->element().contains(event["target"]))
        top->keyFromOutside(event);
}

void TApplication::hintSoon(TControl* control, double x, double y)
{
    if (control->hint().isEmpty())
        return;
    hideHint(hintControl_);
    hintControl_ = control;
    hintX_ = x;
    hintY_ = y;
    hintWait_.start(hintPause_);
}

void TApplication::showHint()
{
    if (!hintControl_)
        return;
    if (!hint_) {
        hint_ = std::make_unique<Element>("div", "hint");
        hint_->setAttribute("role", u"tooltip"_s);
        hint_->setAttribute("aria-hidden", u"true"_s);
        root_->append(*hint_);
    }
    hint_->setText(hintControl_->hint());
    hint_->setStyle("background-color", cssColour(hintColor_));
    hint_->setHidden(false);
    // Below the pointer, inside the page.
    const double width = hint_->node()["offsetWidth"].as<double>();
    const double height = hint_->node()["offsetHeight"].as<double>();
    const double x = std::max(0.0, std::min(hintX_, page::width() - width));
    double y = hintY_ + kHintBelowPointer;
    if (y + height > page::height())
        y = std::max(0.0, hintY_ - height - 4);
    hint_->setStyle("left", page::px(x));
    hint_->setStyle("top", page::px(y));
    hintShown_.start();
}

void TApplication::hideHint(TControl* control)
{
    if (control != hintControl_)
        return;
    hintWait_.stop();
    hintShown_.stop();
    hintControl_ = nullptr;
    if (hint_)
        hint_->setHidden(true);
}
