#pragma once

// The program's start-up, shared by the program, its tests and its benchmarks so that each runs
// the windows as the program makes them: readies the application object (which must exist),
// gives it its title, then creates the main window, which thereby becomes the main form, and
// the number entry dialog.
void createProgramForms();
