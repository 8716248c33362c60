#pragma once

#include <QRgb>

// The named colours the layouts use. The window-text colour is the usual system one, black.
constexpr QRgb clWindowText = 0xFF000000;
constexpr QRgb clBlack = 0xFF000000;
constexpr QRgb clNavy = 0xFF000080;
constexpr QRgb clPurple = 0xFF800080;
constexpr QRgb clAqua = 0xFF00FFFF;
