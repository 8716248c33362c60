// Start-up and shutdown: ready the application, give it its title, create the main window and
// then the number entry dialog, and run until the main window closes.

#include "platform/widgets/application.h"
#include "resources/app_icon.h"
#include "ui/main_window.h"
#include "ui/number_dialog.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

int main(int, char* argv[])
{
    TApplication application(argv[0]);
    QGuiApplication::setDesktopFileName(u"org.zelvorin.Zelvorin"_s);
    QGuiApplication::setWindowIcon(applicationIcon());

    Application->Initialize();
    Application->setTitle(u"Zelvorin"_s);
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    return Application->Run();
}
