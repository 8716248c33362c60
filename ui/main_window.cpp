/*
 * Builds the main window and ties its controls to their handlers. The constructor fills the radio
 * group, applies the layout table and wires the events; FormCreate, run through OnCreate, then
 * puts in the starting texts, the drill defaults, the timer interval and the hints. Button2 closes
 * the window, which ends the event loop.
 */
#include "ui/main_window.h"

#include "components/application.h"
#include "engine/drill_state.h"
#include "engine/problem_kinds.h"
#include "platform/base/colours.h"
#include "platform/runtime/number_conversion.h"
#include "ui/main_window_layout.h"

#include <array>
#include <functional>

using namespace Qt::StringLiterals;

TForm1* Form1 = nullptr;

namespace {

// How long the pointer rests on a control before its hint shows.
constexpr int kHintPauseMs = 200;

struct Hint {
    const char* control;
    const char16_t* text;
};

// In the order they are assigned.
constexpr auto kHints = std::to_array<Hint>({
    {"RadioGroup1", u"もんだいをえらびます"},
    {"CheckBox1", u"チェックで　なんもんやるかをきめます"},
    {"CheckBox2", u"チェックで　こたえをだすまでのじかんをきめます"},
    {"Button1", u"れんしゅうをはじめます"},
    {"Button2", u"おしまいにします"},
    {"Edit7", u"こたえがでるまでのじかんです"},
});

QStringList radioItems()
{
    // Items keep the order of kProblemKinds, so an item's index is also its kind's index in that
    // table.
    QStringList items;
    for (const ProblemKindInfo& kind : kProblemKinds)
        items << QString::fromUtf16(kind.caption);
    return items;
}

} // namespace

TForm1::TForm1()
{
    setObjectName(u"Form1"_s);
    setCaption(u"Zelvorin Ver.2.12"_s);

    RadioGroup1.setItems(radioItems());
    RadioGroup1.setColumns(3);
    RadioGroup1.setItemIndex(0);
    setDesign(QSize(kMainWindowWidth, kMainWindowHeight), kMainWindowFont, mainWindowLayout());
    // Screen readers say each problem, and then its answer, as the panel shows it.
    Panel1.setLiveRegion(true);
    // Wired after setItemIndex(0), so that choosing the first item cannot reach RadioGroup1Click
    // during construction.
    wireEvents();
}

TForm1::~TForm1() = default;

void TForm1::wireEvents()
{
    OnCreate = std::bind_front(&TForm1::FormCreate, this);
    Button1.OnClick = std::bind_front(&TForm1::Button1Click, this);
    Button2.OnClick = std::bind_front(&TForm1::Button2Click, this);
    RadioGroup1.OnClick = std::bind_front(&TForm1::RadioGroup1Click, this);
    CheckBox1.OnClick = std::bind_front(&TForm1::CheckBox1Click, this);
    CheckBox2.OnClick = std::bind_front(&TForm1::CheckBox2Click, this);
    Timer1.OnTimer = std::bind_front(&TForm1::Timer1Timer, this);
}

void TForm1::FormCreate(TObject*)
{
    // Edit7 and Edit8 are left out because they get texts of their own below.
    for (TEdit* edit : {&Edit1, &Edit2, &Edit3, &Edit4, &Edit5, &Edit6})
        edit->assignText(QString());
    Edit8.assignText(u"もんだいをえらんでｽﾀｰﾄﾎﾞﾀﾝをおしてね"_s);
    // Must come before WaitSeconds is shown in Edit7 and the timer takes its interval.
    assignDrillDefaults();
    Edit7.assignText(IntToStr(WaitSeconds));
    Timer1.setInterval(waitMilliseconds());
    Timer1.setEnabled(false);
    Application->setHintColor(clAqua);
    Application->setHintPause(kHintPauseMs);
    for (const Hint& hint : kHints)
        setHint(hint.control, QString::fromUtf16(hint.text));
}

void TForm1::Button2Click(TObject*)
{
    Close();
}
