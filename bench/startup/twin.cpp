// The start-up twin: the main window and the hidden number entry dialog written as plain Qt
// Widgets code, with no platform layer and no drill. Same controls, places, texts, fonts,
// colours, icon and hints as the program, so the start-up benchmark shows what our own layer
// costs on top of Qt.

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QToolTip>
#include <QWidget>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

// The names double as lookup keys: makeFont compares against kFixedGothic, and main registers
// substitutes under the same three strings. A spelling changed in one place only would lose the
// fallback.
const QString kFixedGothic = u"ＭＳ ゴシック"_s;
const QString kPropGothic = u"ＭＳ Ｐゴシック"_s;
const QString kTahoma = u"Tahoma"_s;

// Sizes are in pixels, not points, so text keeps its proportion to the fixed widget rectangles
// whatever the screen's DPI.
QFont makeFont(const QString& face, int pixels, bool bold)
{
    QFont font(face);
    font.setPixelSize(pixels);
    font.setBold(bold);
    // The hint guides Qt's choice only when neither the face nor its substitutes can be found; it
    // then asks for another fixed-width font.
    if (face == kFixedGothic)
        font.setStyleHint(QFont::Monospace);
    return font;
}

// Sets the colour under three palette roles because widgets read different ones: labels and check
// boxes use WindowText, line edits Text, push buttons ButtonText. Font and palette also pass down
// to child widgets that set none of their own, which is how the radio buttons get theirs from the
// group box.
void setFontAndColour(QWidget* w, const QFont& font, QRgb colour)
{
    w->setFont(font);
    QPalette palette = w->palette();
    palette.setColor(QPalette::WindowText, QColor::fromRgb(colour));
    palette.setColor(QPalette::Text, QColor::fromRgb(colour));
    palette.setColor(QPalette::ButtonText, QColor::fromRgb(colour));
    w->setPalette(palette);
}

class HintDelayStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        // Milliseconds the pointer rests on a widget before its hint appears. Every other hint
        // goes to the wrapped style, so nothing else changes in look or behaviour.
        if (hint == SH_ToolTip_WakeUpDelay)
            return 200;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Written as 0xAARRGGBB with full opacity; QColor::fromRgb ignores the alpha byte anyway.
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kNavy = 0xFF000080;
constexpr QRgb kPurple = 0xFF800080;

QLineEdit* makeEdit(QWidget* parent, const char* name, const QRect& place, const QFont& font, QRgb colour,
                    bool readOnly, bool tabStop, const QString& accessibleName)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1StringView(name));
    // Lifts QLineEdit's built-in limit of 32767 characters.
    edit->setMaxLength(std::numeric_limits<int>::max());
    setFontAndColour(edit, font, colour);
    edit->setGeometry(place);
    edit->setReadOnly(readOnly);
    // A field that is no tab stop can still be focused with a click, so its text can be selected
    // even when it is read-only.
    edit->setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::ClickFocus);
    edit->setAccessibleName(accessibleName);
    return edit;
}

QLabel* makeLabel(QWidget* parent, const char* name, int left, int top, const QString& text,
                  const QFont& font, QRgb colour)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1StringView(name));
    setFontAndColour(label, font, colour);
    label->move(left, top);
    // Must follow the font change: the label takes its size from the text in the current font, and
    // measured earlier it could cut the text off.
    label->adjustSize();
    label->setAccessibleName(text);
    return label;
}

QFrame* makePanel(QWidget* parent, const char* name, const QRect& place, const QString& accessibleName)
{
    auto* panel = new QFrame(parent);
    panel->setObjectName(QLatin1StringView(name));
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(1);
    panel->setGeometry(place);
    panel->setAccessibleName(accessibleName);
    return panel;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QRect& place, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1StringView(name));
    button->setAutoDefault(false);
    button->setGeometry(place);
    button->setAccessibleName(text);
    return button;
}

QCheckBox* makeCheckBox(QWidget* parent, const char* name, const QRect& place, const QString& text,
                        const QFont& font)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QLatin1StringView(name));
    box->setFocusPolicy(Qt::StrongFocus);
    setFontAndColour(box, font, kBlack);
    box->setGeometry(place);
    box->setAccessibleName(text);
    return box;
}

// Builds the whole window without showing it. It has no parent, so the caller must delete it;
// panels, fields, buttons and the timer are its descendants and go with it.
QWidget* makeMainWindow(const QIcon& icon)
{
    auto* window = new QWidget;
    window->setObjectName(u"Form1"_s);
    window->setWindowTitle(u"Zelvorin Ver.2.12"_s);
    window->resize(714, 760);
    window->setFont(makeFont(kPropGothic, 12, false));
    window->setWindowIcon(icon);

    const QFont operandFont = makeFont(kFixedGothic, 53, true);
    const QFont counterFont = makeFont(kFixedGothic, 33, false);
    const QFont counterLabelFont = makeFont(kFixedGothic, 27, false);
    const QFont checkBoxFont = makeFont(kFixedGothic, 19, false);

    // Places inside a panel count from the panel's own corner: Edit3 at (280, 112) lands at (312,
    // 376) in the window. Moving the panel moves its fields along.
    QFrame* panel1 = makePanel(window, "Panel1", {32, 264, 641, 281}, u"もんだいと こたえ"_s);
    setFontAndColour(panel1, makeFont(kPropGothic, 48, false), kBlack);
    makeLabel(panel1, "Label1", 216, 120, u"＝"_s, makeFont(kFixedGothic, 48, true), kNavy);
    // The one line edit in this window that is not read-only.
    QLineEdit* edit1 =
        makeEdit(panel1, "Edit1", {41, 24, 129, 61}, operandFont, kNavy, false, false, u"はじめの かず"_s);
    QLineEdit* edit2 =
        makeEdit(panel1, "Edit2", {246, 24, 146, 61}, operandFont, kNavy, true, false, u"つぎの かず"_s);
    QLineEdit* edit3 = makeEdit(panel1, "Edit3", {280, 112, 305, 69}, makeFont(kFixedGothic, 61, true), kNavy,
                                true, false, u"こたえ"_s);
    QLineEdit* edit4 =
        makeEdit(panel1, "Edit4", {176, 24, 64, 61}, operandFont, kNavy, true, false, u"きごう"_s);
    QLineEdit* edit8 = makeEdit(panel1, "Edit8", {16, 200, 609, 37}, makeFont(kFixedGothic, 29, true),
                                kPurple, true, false, u"おしらせ"_s);

    QFrame* panel2 = makePanel(window, "Panel2", {32, 167, 641, 74}, u"もんだいすうと じかん"_s);
    makeLabel(panel2, "Label2", 118, 24, u"問中"_s, counterLabelFont, kBlack);
    makeLabel(panel2, "Label3", 319, 24, u"問目"_s, counterLabelFont, kBlack);
    makeLabel(panel2, "Label5", 535, 24, u"秒間"_s, counterLabelFont, kBlack);
    QLineEdit* edit5 =
        makeEdit(panel2, "Edit5", {33, 8, 79, 41}, counterFont, kBlack, true, false, u"もんだいの かず"_s);
    QLineEdit* edit6 = makeEdit(panel2, "Edit6", {232, 8, 81, 41}, counterFont, kBlack, true, false,
                                u"いまの もんだいの ばんごう"_s);
    QLineEdit* edit7 = makeEdit(panel2, "Edit7", {432, 8, 97, 41}, counterFont, kBlack, true, false,
                                u"こたえが でるまでの びょうすう"_s);

    QPushButton* start = makeButton(window, "Button1", {93, 647, 252, 73}, u"スタート"_s);
    QPushButton* quit = makeButton(window, "Button2", {464, 647, 129, 73}, u"おしまい"_s);
    // Quitting ends app.exec() in main, which then deletes both windows.
    QObject::connect(quit, &QPushButton::clicked, qApp, &QCoreApplication::quit);

    // Nine kinds in three columns, filled column by column.
    auto* group = new QGroupBox(u"もんだいえらび"_s, window);
    group->setObjectName(u"RadioGroup1"_s);
    group->setFocusPolicy(Qt::NoFocus);
    setFontAndColour(group, makeFont(kFixedGothic, 16, false), kBlack);
    group->setGeometry(32, 8, 698, 161);
    group->setAccessibleName(group->title());
    auto* kinds = new QButtonGroup(group);
    const QString kindNames[9] = {u"やさしいたしざん"_s,   u"やさしいひきざん"_s,   u"九九"_s,
                                  u"むずかしいたしざん"_s, u"むずかしいひきざん"_s, u"かけざん"_s,
                                  u"わりざん"_s,           u"小数のたしざん"_s,     u"小数のひきざん"_s};
    // Space for the title comes off the top first, then the rest is split in three. The sums read
    // the group's size, so they must come after setGeometry. With a font height of 16, top is 18,
    // a column is (698 - 16) / 3 = 227 wide and a row (161 - 18 - 8) / 3 = 45 high.
    const int top = QFontMetrics(group->font()).height() + 2;
    const int columnWidth = (group->width() - 16) / 3;
    const int rowHeight = (group->height() - top - 8) / 3;
    QRadioButton* radios[9];
    for (int i = 0; i < 9; ++i) {
        auto* radio = new QRadioButton(kindNames[i], group);
        radio->setObjectName(u"RadioGroup1Item"_s + QString::number(i));
        // Only the first button, which is also the one checked below, accepts Tab, so the nine
        // choices begin as a single tab stop.
        radio->setFocusPolicy(i == 0 ? Qt::StrongFocus : Qt::ClickFocus);
        const int h = qMin(rowHeight, radio->sizeHint().height());
        // Dividing by 3 gives the column and the remainder gives the row: i = 5 goes to column 1,
        // row 2, with its left edge at 8 + 227 = 235. The last term centres the button in its row.
        radio->setGeometry(8 + (i / 3) * columnWidth, top + (i % 3) * rowHeight + (rowHeight - h) / 2,
                           columnWidth, h);
        kinds->addButton(radio, i);
        radios[i] = radio;
    }
    radios[0]->setChecked(true);

    QCheckBox* count = makeCheckBox(window, "CheckBox1", {37, 576, 370, 17},
                                    u"もんだいすうをきめる（１００問まで）"_s, checkBoxFont);
    QCheckBox* wait =
        makeCheckBox(window, "CheckBox2", {464, 576, 225, 17}, u"まちじかんをきめる"_s, checkBoxFont);

    auto* timer = new QTimer(window);
    // Setting the interval does not start the timer, so it adds its creation to the start-up but
    // no ticks.
    timer->setObjectName(u"Timer1"_s);
    timer->setInterval(3000);

    // Each pair is linked in turn, so the array order is the focus order. All widgets must already
    // exist in the same window. Fields with click focus keep their place in the chain but Tab
    // passes over them, which leaves Start, the quit button, the first radio button and the two
    // check boxes.
    QWidget* tabOrder[] = {edit1,     edit2,     edit3,     edit4,     edit8,     start,     edit5,
                           edit6,     edit7,     quit,      radios[0], radios[1], radios[2], radios[3],
                           radios[4], radios[5], radios[6], radios[7], radios[8], count,     wait};
    for (std::size_t i = 1; i < std::size(tabOrder); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    for (QLineEdit* edit : {edit1, edit2, edit3, edit4, edit5, edit6})
        edit->clear();
    edit8->setText(u"もんだいをえらんでｽﾀｰﾄﾎﾞﾀﾝをおしてね"_s);
    // setText leaves the cursor at the end, which would scroll a text longer than its field; going
    // back to 0 shows its beginning.
    edit8->setCursorPosition(0);
    edit7->setText(u"3"_s);
    edit7->setCursorPosition(0);

    // This palette belongs to the application, not to one window, so it colours every hint.
    // Starting from the current one keeps the other colours as they are.
    QPalette hints = QToolTip::palette();
    hints.setColor(QPalette::ToolTipBase, QColor::fromRgb(0xFF00FFFF));
    QToolTip::setPalette(hints);
    group->setToolTip(u"もんだいをえらびます"_s);
    count->setToolTip(u"チェックで　なんもんやるかをきめます"_s);
    wait->setToolTip(u"チェックで　こたえをだすまでのじかんをきめます"_s);
    start->setToolTip(u"れんしゅうをはじめます"_s);
    quit->setToolTip(u"おしまいにします"_s);
    edit7->setToolTip(u"こたえがでるまでのじかんです"_s);
    return window;
}

// One key of the pad, placed in grid cells rather than pixels. The name becomes the end of the
// button's object name; the caption is a null-terminated UTF-16 literal, which lets the table be
// constexpr.
struct PadKey {
    const char* name;
    const char16_t* caption;
    int row, column, rowSpan, columnSpan;
};

// The numeric pad: five rows on four columns; + and Enter two rows high, 0 two columns wide.
// clang-format off
constexpr PadKey kPadKeys[17] = {
    {"Backspace", u"けす", 0, 0, 1, 1}, {"Divide", u"/", 0, 1, 1, 1},   {"Multiply", u"*", 0, 2, 1, 1},
    {"Subtract", u"-", 0, 3, 1, 1},      {"7", u"7", 1, 0, 1, 1},        {"8", u"8", 1, 1, 1, 1},
    {"9", u"9", 1, 2, 1, 1},             {"Add", u"+", 1, 3, 2, 1},      {"4", u"4", 2, 0, 1, 1},
    {"5", u"5", 2, 1, 1, 1},             {"6", u"6", 2, 2, 1, 1},        {"1", u"1", 3, 0, 1, 1},
    {"2", u"2", 3, 1, 1, 1},             {"3", u"3", 3, 2, 1, 1},        {"Enter", u"エンター", 3, 3, 2, 1},
    {"0", u"0", 4, 0, 1, 2},             {"Decimal", u".", 4, 2, 1, 1},
};
// clang-format on

QWidget* makeNumberDialog(const QIcon& icon)
{
    // Also without a parent, so the caller deletes it. Nothing shows it, yet main builds it before
    // the main window appears, so its cost counts in the time to first paint.
    auto* dialog = new QWidget;
    dialog->setObjectName(u"Form2"_s);
    dialog->setWindowTitle(u"かずの　にゅうりょく"_s);
    dialog->resize(339, 403);
    dialog->setFont(makeFont(kTahoma, 11, false));
    dialog->setWindowIcon(icon);

    const QFont boxFont = makeFont(kTahoma, 19, false);
    QLineEdit* question =
        makeEdit(dialog, "Edit1", {16, 24, 209, 31}, boxFont, kBlack, true, false, u"しつもん"_s);
    QLineEdit* answer =
        makeEdit(dialog, "Edit2", {231, 24, 97, 31}, boxFont, kBlack, false, true, u"こたえる かず"_s);
    // Keeps typed digits from going through an input method's composition. It comes after makeEdit
    // because QLineEdit switches the attribute on by itself.
    answer->setAttribute(Qt::WA_InputMethodEnabled, false);
    QWidget::setTabOrder(question, answer);

    auto* pad = new QWidget(dialog);
    pad->setObjectName(u"TouchKeyboard1"_s);
    pad->setFocusPolicy(Qt::NoFocus);
    const QFont keyFont = makeFont(kTahoma, 24, true);
    setFontAndColour(pad, keyFont, kBlack);
    pad->setGeometry(8, 80, 318, 297);
    pad->setAccessibleName(u"すうじの キーボード"_s);
    for (const PadKey& key : kPadKeys) {
        const QString caption = QString::fromUtf16(key.caption);
        auto* button = new QPushButton(caption, pad);
        button->setObjectName(u"TouchKeyboard1_"_s + QLatin1StringView(key.name));
        // Without focus and transparent to the mouse, the buttons are only the picture of a key: a
        // click goes to the pad beneath, and the answer field keeps the focus.
        button->setFocusPolicy(Qt::NoFocus);
        button->setAttribute(Qt::WA_TransparentForMouseEvents);
        button->setAccessibleName(caption);
        // Multiplying before dividing lets neighbours share exact edges and the last column end at
        // the pad's border: the column edges are 0, 79, 159, 238 and 318. Enter spans x 238 to 318
        // and y 178 to 297; less a pixel on each side, it is 78 by 117.
        const int x0 = key.column * pad->width() / 4, x1 = (key.column + key.columnSpan) * pad->width() / 4;
        const int y0 = key.row * pad->height() / 5, y1 = (key.row + key.rowSpan) * pad->height() / 5;
        button->setGeometry(x0 + 1, y0 + 1, x1 - x0 - 2, y1 - y0 - 2);
        // A caption wider than its key gets a smaller face.
        QFont face = keyFont;
        // Leaves 8 pixels of the width free and stops at size 8 even if the caption is still too
        // wide. Enter has 78 - 8 = 70 pixels: four characters as wide as the font size need 96 at
        // size 24 and 72 at 18, so 17 is kept.
        while (face.pixelSize() > 8 && QFontMetrics(face).horizontalAdvance(caption) > button->width() - 8)
            face.setPixelSize(face.pixelSize() - 1);
        button->setFont(face);
    }
    return dialog;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(u"org.zelvorin.Zelvorin"_s);
    // Substitutes are tried in the order listed when the named face is not installed. Registering
    // them before any widget exists means that text is measured with the final fonts from the
    // start.
    QFont::insertSubstitutions(kFixedGothic, {u"IPAGothic"_s, u"Noto Sans Mono CJK JP"_s});
    QFont::insertSubstitutions(kPropGothic, {u"IPAPGothic"_s, u"Noto Sans CJK JP"_s});
    QFont::insertSubstitutions(kTahoma, {u"DejaVu Sans"_s, u"IPAPGothic"_s, u"Noto Sans CJK JP"_s});
    // The application takes ownership of the style, so it is not deleted here.
    QApplication::setStyle(new HintDelayStyle);

    const QIcon icon(u":/icons/zelvorin.xpm"_s);
    QWidget* mainWindow = makeMainWindow(icon);
    QWidget* dialog = makeNumberDialog(icon);
    mainWindow->show();
    // Returns on quit or once the last visible window closes; the hidden dialog does not keep the
    // program running.
    const int code = app.exec();
    // Widgets must be gone before the QApplication, which is destroyed when main returns.
    delete dialog;
    delete mainWindow;
    return code;
}
