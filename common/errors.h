#pragma once

#include <QString>
#include <stdexcept>

namespace suite {

// Base of every error the suite raises. Operations that fail end with one of
// these; the window catches it at the edge of the handler and shows it.
class Error : public std::runtime_error {
public:
    explicit Error(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};

// A text that should have been a number (or a date) and is not.
class ConversionError : public Error {
public:
    using Error::Error;
};

// A file that cannot be read or written.
class FileError : public Error {
public:
    using Error::Error;
};

// A field asked for that the split line does not have.
class FieldError : public Error {
public:
    using Error::Error;
};

// The text of any error that ended an operation: our own message, or what
// the library put into what() (in the local encoding).
inline QString messageOf(const std::exception &e)
{
    if (const auto *error = dynamic_cast<const Error *>(&e))
        return error->message();
    return QString::fromLocal8Bit(e.what());
}

} // namespace suite
