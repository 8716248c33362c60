// The program: the application, its windows as start-up makes them, and the event loop until the
// main window closes.

#include "components/application.h"
#include "ui/start_up.h"

int main(int, char* argv[])
{
    TApplication application(argv[0]);
    createProgramForms();
    return Application->Run();
}
