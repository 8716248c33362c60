#pragma once

#include "platform/base/colours.h"
#include "platform/base/events.h"

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

#ifdef Q_OS_WIN
#include "platform/runtime/running_mark.h"
#endif

class QApplication;
class QWidget;
class TForm;
class HintFilter;

// The application object: owns the Qt application and every form, creates the forms in the
// order the program asks, runs the event loop until the main form closes, and reports errors
// that escape event handlers. One exists per process; `Application` points to it. It gives the
// program its identity on the desktop: the icon compiled into it (the taskbar's and every
// window's) and the desktop entry's name. On Windows it marks the process as a running copy of
// the program for the installer while it lives.
class TApplication {
public:
    // Starts the Qt application with the program's name alone: command-line arguments never
    // reach Qt, so no Qt option changes the program (Qt's environment variables still work).
    // Attaches to a QApplication that already exists (tests).
    explicit TApplication(const char* programName = "zelvorin");
    ~TApplication();
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    // Readies the application object; nothing of the program's own happens here.
    void Initialize();

    // The caption of the application's message boxes.
    void setTitle(const QString& title);

    // The hints' background colour and the time the pointer must rest before a hint shows.
    QColor hintColor() const { return hintColor_; }
    void setHintColor(TColor colour);
    int hintPause() const { return hintPause_; }
    void setHintPause(int milliseconds);
    // How long a hint stays up.
    static constexpr int kHintHidePause = 2500;

    // Creates a form in three steps: the new instance is stored in `reference`, the instance
    // is constructed (its controls, then its creation handler), and the first form created
    // becomes the main form and gets its native window at once. If construction fails the
    // reference is cleared again and the error goes on to the caller.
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

    // Shows the main form and dispatches events until the application is terminated. Returns
    // the exit code, 0 after the main form has closed.
    int Run();
    // Ends the event loop after the current event.
    void Terminate();

    // Whether a modal wait runs a nested event loop, as it does on the desktop. Off, the modal
    // forms and the error report return through the event loop instead, as a browser, which
    // cannot nest loops, needs them to; tests switch it off to run that way here.
    static bool nestedLoops();
    static void setNestedLoops(bool on);

    // The default error report: the message (with a full stop added when it ends in a
    // character after "." in code order), the title as caption, the error icon, one OK button,
    // the active window as owner.
    void ShowException(const QString& message);
    static QString errorReportText(const QString& message) { return ::errorReportText(message); }

    // The forms, in the order they were created.
    const std::vector<std::unique_ptr<TForm>>& forms() const { return forms_; }

private:
    static void constructForm(TForm& form);
    void adoptForm(std::unique_ptr<TForm> form);

#ifdef Q_OS_WIN
    RunningMark runningMark_;
#endif
    int argc_ = 1;
    char* argv_[2] = {nullptr, nullptr};
    QByteArray programName_;
    std::unique_ptr<QApplication> ownedApp_;
    std::unique_ptr<HintFilter> hintFilter_;
    std::vector<std::unique_ptr<TForm>> forms_;
    TForm* mainForm_ = nullptr;
    QString title_;
    QColor hintColor_;
    int hintPause_ = 500;
};

// The application object of the process, or nullptr before it exists.
extern TApplication* Application;
