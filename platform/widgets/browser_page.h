#pragma once

#include <string>

class QWidget;

// What the program tells the web page it runs in, in the browser build: the page shows a loading
// screen until the main window is first drawn, and an end screen once the program has ended.
namespace browserPage {

// Tells the page once `window` has been drawn for the first time.
void reportFirstFrame(QWidget* window);
// The program has ended: the page says so and offers to start it again.
void programEnded();

// From now on each edit of the windows that exist notes when its text changes, on the page's
// clock; controlsAsJson() gives it as changedAt. The browser tests time the drill's steps by it,
// to the millisecond, rather than by when they happen to look.
void followTextChanges();

// Every control of every shown window as the page sees it, in JSON: a list of objects with the
// control's name, class, text, place in the page's pixels (x, y, width, height), whether it is
// enabled and checked, and its window's name; a window adds its title and its frame, an edit
// when its text last changed (followTextChanges()). Whoever drives the real program from the
// page (its browser tests) finds and reads the controls through it, as a screen reader would;
// the page reaches it as Module.zelvorinControls().
std::string controlsAsJson();

} // namespace browserPage
