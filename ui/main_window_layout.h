#pragma once

#include "platform/base/design.h"

#include <span>

// The main window's design: its client size and every control's place, fonts and texts.
inline constexpr int kMainWindowWidth = 714;
inline constexpr int kMainWindowHeight = 760;
// The window's own font, which the buttons' captions use.
inline constexpr FontStyle kMainWindowFont{FontFace::ProportionalGothic, -12, clWindowText, false};

std::span<const LayoutRow> mainWindowLayout();
