/*
 * Creates both windows in a fixed order: Form1 goes first because the first form becomes the main
 * form.
 */
#include "ui/start_up.h"

#include "components/application.h"
#include "ui/main_window.h"
#include "ui/number_dialog.h"

using namespace Qt::StringLiterals;

void createProgramForms()
{
    Application->Initialize();
    Application->setTitle(u"Zelvorin"_s);
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
}
