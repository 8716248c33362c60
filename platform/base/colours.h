#pragma once

#include <QtGlobal>

// A colour as the designs give it: 0xAARRGGBB, as Qt's QRgb.
using TColor = quint32;

// The named colours the designs use. The window-text colour is the usual system one, black.
constexpr TColor clWindowText = 0xFF000000;
constexpr TColor clBlack = 0xFF000000;
constexpr TColor clNavy = 0xFF000080;
constexpr TColor clPurple = 0xFF800080;
constexpr TColor clAqua = 0xFF00FFFF;
