#include "platform/page/error_report.h"

#include "platform/base/design.h"

using emscripten::val;

namespace {

// Room kept between the report and the page's edges, in the page's pixels.
constexpr int kPageMargin = 8;

} // namespace

ErrorReport::ErrorReport(Element& root)
    : frame_("dialog", "frame error-report")
    , window_("div", "window")
    , titleBar_("div", "title-bar")
    , caption_("span", "title")
    , closeBox_("button", "close-box")
    , body_("div", "report-body")
    , sign_("span", "error-sign")
    , text_("p", "message")
    , buttons_("div", "report-buttons")
    , ok_("button", "button ok")
    , okPress_(ok_, nullptr, [this] { close(); })
    , closePress_(closeBox_, nullptr, [this] { close(); })
    , focusBefore_(val::null())
{
    frame_.setAttribute("role", QStringLiteral("alertdialog"));
    const QString captionId = page::uniqueId();
    const QString textId = page::uniqueId();
    caption_.setAttribute("id", captionId);
    text_.setAttribute("id", textId);
    frame_.setAttribute("aria-labelledby", captionId);
    frame_.setAttribute("aria-describedby", textId);
    closeBox_.setAttribute("type", QStringLiteral("button"));
    closeBox_.setAttribute("tabindex", QStringLiteral("-1"));
    closeBox_.setAttribute("aria-label", QStringLiteral("とじる"));
    closeBox_.setText(QStringLiteral("×"));
    sign_.setAttribute("aria-hidden", QStringLiteral("true"));
    ok_.setAttribute("type", QStringLiteral("button"));
    ok_.setText(QStringLiteral("OK"));
    titleBar_.append(caption_);
    titleBar_.append(closeBox_);
    body_.append(sign_);
    body_.append(text_);
    buttons_.append(ok_);
    window_.append(titleBar_);
    window_.append(body_);
    window_.append(buttons_);
    frame_.append(window_);
    root.append(frame_);

    // Enter and Space press OK, as the browser's own button does; Esc closes the report too.
    ok_.listen("click", [this](const val& event) {
        if (!okPress_.fromPress(event))
            close();
    });
    frame_.listen("keydown", [this](const val& event) {
        if (event["key"].as<std::string>() == "Escape") {
            event.call<void>("preventDefault");
            close();
        }
    });
    // The browser's own ways of closing a dialog go through close().
    frame_.listen("cancel", [](const val& event) { event.call<void>("preventDefault"); });
    frame_.listen("close", [this](const val&) {
        if (visible_)
            close();
    });
}

void ErrorReport::show(const QString& title, const QString& text)
{
    if (visible_)
        return; // a second error while one is reported: the first stays, with its message
    caption_.setText(title);
    text_.setText(text);
    focusBefore_ = page::document()["activeElement"];
    visible_ = true;
    frame_.node().call<void>("showModal");
    fit(mainScale_);
    ok_.focus();
}

void ErrorReport::close()
{
    if (!visible_)
        return;
    visible_ = false;
    frame_.node().call<void>("close");
    if (!focusBefore_.isNull() && !focusBefore_.isUndefined()) {
        val options = val::object();
        options.set("preventScroll", true);
        focusBefore_.call<void>("focus", options);
    }
    focusBefore_ = val::null();
}

void ErrorReport::fit(qreal mainScale)
{
    mainScale_ = mainScale;
    if (!visible_)
        return;
    // Its own size, as its text lays it out, drawn no smaller than the page's dialogs.
    window_.setStyle("transform", QStringLiteral("none"));
    const QSize natural(window_.node()["offsetWidth"].as<int>(), window_.node()["offsetHeight"].as<int>());
    const QMargins margins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    const qreal scale = pageDialogScale(natural, margins, QSize(page::width(), page::height()), mainScale);
    window_.setStyle("transform", QStringLiteral("scale(%1)").arg(scale));
    frame_.setStyle("width", page::px(natural.width() * scale));
    frame_.setStyle("height", page::px(natural.height() * scale));
}
