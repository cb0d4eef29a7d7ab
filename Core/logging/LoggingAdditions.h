#pragma once

#include "platform/foundation/Exception.h"
#include "platform/foundation/StringFormat.h"

#include <QString>

// Logging for every object that derives from it, and for classes through ClassLogger.
// Formats are printf-style and understand "%@".
class LoggingAdditions {
public:
    LoggingAdditions() = default;
    LoggingAdditions(const LoggingAdditions&) = default;
    LoggingAdditions& operator=(const LoggingAdditions&) = default;
    virtual ~LoggingAdditions();

    // The text that names this object in a log line: "<ClassName: 0x...>" unless overridden.
    virtual QString description() const;

    // Does nothing; a subclass may keep its info lines somewhere.
    virtual void info(const QString& message) const;

    // A null format logs "(no message string)".
    template <class... Args>
    void log(const QString& format, const Args&... arguments) const
    {
        logMessage(format.isNull() ? QString() : foundation::format(format, arguments...));
    }

    // A null format logs "(null)".
    template <class... Args>
    void error(const QString& format, const Args&... arguments) const
    {
        const QString message = format.isNull() ? QString() : foundation::format(format, arguments...);
        logErrorMessage(foundation::format(QStringLiteral("%@"), message));
    }

    template <class... Args>
    [[noreturn]] void throwInfo(const QString& format, const Args&... arguments) const
    {
        const QString message = foundation::format(format, arguments...);
        info(message);
        throw foundation::Exception(message);
    }

    // Logs the message as it stands (never read as a format again) and raises it.
    template <class... Args>
    [[noreturn]] void throwError(const QString& format, const Args&... arguments) const
    {
        const QString message = foundation::format(format, arguments...);
        error(QStringLiteral("%@"), message);
        throw foundation::Exception(message);
    }

    // One log line: "<description>: <message>".
    void logMessage(const QString& message) const;

    // Appends the text to an existing file; a missing file gets nothing.
    static void appendStringToFilePath(const QString& text, const QString& path);

protected:
    // The class name of the most derived object, without namespaces' decoration.
    QString className() const;

private:
    void logErrorMessage(const QString& message) const;
};

// Logs for a class rather than an object: the line names the class.
class ClassLogger : public LoggingAdditions {
public:
    explicit ClassLogger(QString className) : m_className(std::move(className)) {}
    QString description() const override { return m_className; }

private:
    QString m_className;
};
