/*
 * Stops exceptions from event handlers and sends their messages to a replaceable report function,
 * or to the log while none is set.
 */
#include "platform/base/events.h"

#include "platform/runtime/exception.h"

using namespace Qt::StringLiterals;

namespace {

ErrorReportFunction errorReport = nullptr;

void report(const QString& message)
{
    if (errorReport)
        errorReport(message);
    else
        qWarning("%s", qUtf8Printable(message));
}

} // namespace

void setErrorReport(ErrorReportFunction report)
{
    errorReport = report;
}

bool invokeHandler(const std::function<void()>& handler)
{
    try {
        handler();
        return true;
    } catch (const Exception& error) {
        // Runs outside the try block, so the report function must not throw.
        report(error.message());
    } catch (const std::exception& error) {
        report(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        report(u"Unknown error"_s);
    }
    return false;
}

QString errorReportText(const QString& message)
{
    // Testing for empty first keeps back() valid; "Why?" becomes "Why?.", while "Stop!" stays.
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}
