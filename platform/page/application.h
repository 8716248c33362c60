#pragma once

#include "platform/base/colours.h"
#include "platform/base/events.h"
#include "platform/page/element.h"

#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>
#include <vector>

class QCoreApplication;
class ErrorReport;
class TControl;
class TForm;

// The application object in a web page: owns Qt Core's application, which runs on the browser's
// event loop, and every form; creates the forms in the order the program asks, shows the main
// form and hands the loop to the page, and reports errors that escape event handlers. One exists
// per page; `Application` points to it. The program's part of the page is the element with the id
// "program" (the page's own, or one it adds); the page is told when the main form is first drawn
// and when the program has ended, through the hooks it passes in the module's settings.
class TApplication {
public:
    // Starts Qt Core's application with the program's name alone.
    explicit TApplication(const char* programName = "zelvorin");
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Readies the application object; nothing of the program's own happens here.
    void Initialize();

    // The caption of the application's message boxes.
    void setTitle(const QString& title);
    QString title() const { return title_; }

    // The hints' background colour and the time the pointer must rest before a hint shows.
    TColor hintColor() const { return hintColor_; }
    void setHintColor(TColor colour);
    int hintPause() const { return hintPause_; }
    void setHintPause(int milliseconds);
    // How long a hint stays up.
    static constexpr int kHintHidePause = 2500;

    // Creates a form in three steps: the new instance is stored in `reference`, the instance
    // is constructed (its controls, then its creation handler), and the first form created
    // becomes the main form. If construction fails the reference is cleared again and the error
    // goes on to the caller.
    template <typename Form> void CreateForm(Form*& reference)
    {
        reference = nullptr;
        auto form = std::make_unique<Form>();
        reference = form.get();
        try {
            constructForm(*form);
        } catch (...) {
            reference = nullptr;
            throw;
        }
        adoptForm(std::move(form));
    }

    TForm* mainForm() const { return mainForm_; }

    // Shows the main form, tells the page once it is drawn, and hands the event loop to the page,
    // which runs it from then on: this does not return.
    int Run();
    // Ends the program after the current event: the forms are destroyed, newest first, and the
    // page is told, which says so and offers to start again.
    void Terminate();

    // The default error report: the message (with a full stop added when it ends in a character
    // after "." in code order), the title as caption, the error sign, one OK button, over the
    // forms. It returns at once; the report stays up, modal, until OK, and the focus then goes
    // back where it was.
    void ShowException(const QString& message);

    // The forms, in the order they were created.
    const std::vector<std::unique_ptr<TForm>>& forms() const { return forms_; }

    // The program's part of the page, where the forms stand.
    Element& root() { return *root_; }

    // The hint of `control`, at a point of the page, once the pointer has rested there for the
    // hint pause; hideHint takes it away.
    void hintSoon(TControl* control, double x, double y);
    void hideHint(TControl* control);

private:
    static void constructForm(TForm& form);
    void adoptForm(std::unique_ptr<TForm> form);
    void fitForms();
    void showHint();
    // A key that reaches the page while the focus is on none of the program's controls.
    void keyOutside(const emscripten::val& event);

    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    QByteArray programName_;
    std::unique_ptr<QCoreApplication> ownedApp_;
    std::unique_ptr<Element> root_;
    std::unique_ptr<Element> document_;
    std::unique_ptr<Element> window_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    QString title_;
    std::unique_ptr<ErrorReport> errorReport_;

    TColor hintColor_ = 0xFFFFFFE1; // the usual tool-tip yellow
    int hintPause_ = 500;
    std::unique_ptr<Element> hint_;
    QPointer<TControl> hintControl_;
    double hintX_ = 0;
    double hintY_ = 0;
    QTimer hintWait_;
    QTimer hintShown_;
};

// The application object of the process, or nullptr before it exists.
extern TApplication* Application;
