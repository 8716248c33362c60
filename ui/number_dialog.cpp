/*
 * Asks for one number at a time and leaves it in InputValue. Each showing runs FormShow, which
 * picks the prompt and the proposal by InputMode, so the caller must set InputMode before the
 * dialog is shown. Enter in Edit2 then converts the text, stores the number and closes the dialog.
 */
#include "ui/number_dialog.h"

#include "engine/drill_state.h"
#include "platform/base/colours.h"
#include "platform/base/design.h"
#include "platform/runtime/number_conversion.h"
#include "platform/runtime/virtual_keys.h"
#include "ui/value1.h"

#include <array>
#include <functional>

using namespace Qt::StringLiterals;

TForm2* Form2 = nullptr;

namespace {

constexpr FontStyle kDialogFont{FontFace::Tahoma, -11, clWindowText, false};
constexpr FontStyle kBoxFont{FontFace::Tahoma, -19, clWindowText, false};
constexpr FontStyle kKeyFont{FontFace::Tahoma, -24, clWindowText, true};

constexpr int kClientWidth = 339;
constexpr int kClientHeight = 403;
// clang-format off
constexpr auto kLayout = std::to_array<LayoutRow>({
    // name            left  top width height tab tabStop readOnly caption  font       accessible name
    {"Edit1",           16,  24, 209,  31,   0, false, true,  nullptr, &kBoxFont, u"しつもん"},
    {"Edit2",          231,  24,  97,  31,   1, true,  false, nullptr, &kBoxFont, u"こたえる かず"},
    {"TouchKeyboard1",   8,  80, 318, 297,  -1, false, false, nullptr, &kKeyFont, u"すうじの キーボード"},
});
// clang-format on

// Each question proposes its setting's default.
struct Question {
    // Compared with InputMode; each mode needs a single row, as a later match replaces an earlier
    // one.
    qint32 mode;
    const char16_t* prompt;
    qint32 proposal;
};

constexpr auto kQuestions = std::to_array<Question>({
    {InputModeCount, u"もんだいすうは→", kDefaultCountLimit},
    {InputModeSeconds, u"なんびょうにしますか→", kDefaultWaitSeconds},
});

} // namespace

TForm2::TForm2()
{
    setObjectName(u"Form2"_s);
    setCaption(u"かずの　にゅうりょく"_s);

    TouchKeyboard1.setKeyboardLayout(u"NumPad"_s);
    TouchKeyboard1.setCaptionOverride(u"Backspace"_s, u"けす"_s);
    TouchKeyboard1.setCaptionOverride(u"Enter"_s, u"エンター"_s);
    setDesign(QSize(kClientWidth, kClientHeight), kDialogFont, kLayout);
    Edit2.setAutoSelect(true);
    Edit2.setInputMethodEnabled(false);

    OnShow = std::bind_front(&TForm2::FormShow, this);
    Edit2.OnKeyDown = std::bind_front(&TForm2::Edit2KeyDown, this);
}

void TForm2::FormShow(TObject*)
{
    // Both stay empty when InputMode matches no question, as with its initial 0.
    QString prompt, proposal;
    for (const Question& q : kQuestions) {
        if (q.mode == InputMode) {
            prompt = QString::fromUtf16(q.prompt);
            proposal = IntToStr(q.proposal);
        }
    }
    Edit1.assignText(prompt);
    // Emptied first, so that the proposal inserted next is the whole text and no earlier answer
    // remains.
    Edit2.assignText(QString());
    Edit2.setSelText(proposal);
}

void TForm2::Edit2KeyDown(TObject*, quint16& Key, TShiftState)
{
    if (Key != VirtualKey::Return)
        return;
    // Text that is not a whole number raises an error here, before InputValue changes or the
    // dialog closes.
    const qint32 value = StrToInt(Edit2.text());
    // The lower bound is 1: 0 and -5 both become 1, while 7 stays 7.
    InputValue = value < 1 ? 1 : value;
    Close();
}
