#pragma once

#include "platform/layout.h"

#include <span>

// The main window's design: its client size and every control's place, fonts and texts.
inline constexpr int kMainWindowWidth = 714;
inline constexpr int kMainWindowHeight = 760;

std::span<const LayoutRow> mainWindowLayout();
