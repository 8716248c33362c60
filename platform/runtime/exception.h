#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// An error raised by a platform operation. It ends the event handler it escapes from and is
// shown by TApplication's default error report; the program itself never catches it.
class Exception : public std::exception {
public:
    explicit Exception(QString message);

    const QString& message() const noexcept { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// Raised by the strict text-to-integer conversion for a text that is not a whole number.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};
