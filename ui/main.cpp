// The program: the application with its desktop name and icon, its windows as start-up makes
// them, and the event loop until the main window closes.

#include "platform/widgets/application.h"
#include "resources/app_icon.h"
#include "ui/start_up.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

int main(int, char* argv[])
{
    TApplication application(argv[0]);
    QGuiApplication::setDesktopFileName(u"org.zelvorin.Zelvorin"_s);
    QGuiApplication::setWindowIcon(applicationIcon());

    createProgramForms();
    return Application->Run();
}
