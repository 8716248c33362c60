/*
 * Holds the main window's design as one constant table, which the window's constructor hands to
 * setDesign. Rows refer to their fonts by address, so the fonts are constants that live as long as
 * the program. Positions count from the parent: Edit1 at 41, 24 in Panel1 at 32, 264 stands at 73,
 * 288 in the window. Tab numbers likewise start again at 0 within each parent, and labels have -1.
 */
#include "ui/main_window_layout.h"

#include <array>

namespace {

// Only Panel1 uses this; each control inside it names a font of its own.
constexpr FontStyle kPanelFont{FontFace::ProportionalGothic, -48, clWindowText, false};
// Shared by Edit1, Edit2 and Edit4. As with the other edit boxes, the size is 8 less than the box
// height, here 61 - 53 = 8, so a larger font needs a taller row.
constexpr FontStyle kOperandFont{FontFace::FixedGothic, -53, clNavy, true};
constexpr FontStyle kAnswerFont{FontFace::FixedGothic, -61, clNavy, true};
// The size equals the height of Label1, 48, with no room to spare.
constexpr FontStyle kEqualsFont{FontFace::FixedGothic, -48, clNavy, true};
constexpr FontStyle kMessageFont{FontFace::FixedGothic, -29, clPurple, true};
constexpr FontStyle kCounterFont{FontFace::FixedGothic, -33, clBlack, false};
// The size equals the height of the three counter labels, 27.
constexpr FontStyle kCounterLabelFont{FontFace::FixedGothic, -27, clBlack, false};
constexpr FontStyle kRadioFont{FontFace::FixedGothic, -16, clWindowText, false};
constexpr FontStyle kCheckBoxFont{FontFace::FixedGothic, -19, clBlack, false};

// In the order the controls are created. The radio group reaches 16 pixels past the client
// width and overlaps the top of Panel2 by 2 pixels, as designed.
// clang-format off
constexpr auto kLayout = std::to_array<LayoutRow>({
    // name         left  top width height tab  tabStop readOnly caption              font                accessible name
    {"Panel1",       32, 264, 641, 281,  0, false, false, nullptr,             &kPanelFont,        u"もんだいと こたえ"},
    {"Label1",      216, 120,  49,  48, -1, false, false, u"＝",               &kEqualsFont,       nullptr},
    {"Edit1",        41,  24, 129,  61,  0, false, false, nullptr,             &kOperandFont,      u"はじめの かず"},
    {"Edit2",       246,  24, 146,  61,  1, false, true,  nullptr,             &kOperandFont,      u"つぎの かず"},
    {"Edit3",       280, 112, 305,  69,  2, false, true,  nullptr,             &kAnswerFont,       u"こたえ"},
    {"Edit4",       176,  24,  64,  61,  3, false, true,  nullptr,             &kOperandFont,      u"きごう"},
    {"Edit8",        16, 200, 609,  37,  4, false, true,  nullptr,             &kMessageFont,      u"おしらせ"},
    {"Panel2",       32, 167, 641,  74,  2, false, false, nullptr,             nullptr,            u"もんだいすうと じかん"},
    {"Label2",      118,  24,  56,  27, -1, false, false, u"問中",             &kCounterLabelFont, nullptr},
    {"Label3",      319,  24,  56,  27, -1, false, false, u"問目",             &kCounterLabelFont, nullptr},
    {"Label5",      535,  24,  56,  27, -1, false, false, u"秒間",             &kCounterLabelFont, nullptr},
    {"Edit5",        33,   8,  79,  41,  0, false, true,  nullptr,             &kCounterFont,      u"もんだいの かず"},
    {"Edit6",       232,   8,  81,  41,  1, false, true,  nullptr,             &kCounterFont,      u"いまの もんだいの ばんごう"},
    {"Edit7",       432,   8,  97,  41,  2, false, true,  nullptr,             &kCounterFont,      u"こたえが でるまでの びょうすう"},
    {"Button1",      93, 647, 252,  73,  1, true,  false, u"スタート",         nullptr,            nullptr},
    {"Button2",     464, 647, 129,  73,  3, true,  false, u"おしまい",         nullptr,            nullptr},
    {"RadioGroup1",  32,   8, 698, 161,  4, true,  false, u"もんだいえらび",   &kRadioFont,        nullptr},
    {"CheckBox1",    37, 576, 370,  17,  5, true,  false, u"もんだいすうをきめる（１００問まで）", &kCheckBoxFont, nullptr},
    {"CheckBox2",   464, 576, 225,  17,  6, true,  false, u"まちじかんをきめる", &kCheckBoxFont,     nullptr},
});
// clang-format on

} // namespace

std::span<const LayoutRow> mainWindowLayout()
{
    // The span points into the static table, so it stays valid until the program ends.
    return kLayout;
}
