#include "LoggingAdditions.h"

#include "CoreLog.h"

#include <QFile>

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace {

enum class Severity { Info, Error };

void writeLine(Severity severity, const QString& line)
{
    if (severity == Severity::Error)
        qCWarning(lcCore).noquote() << line;
    else
        qCInfo(lcCore).noquote() << line;
}

QString lineFor(const QString& description, const QString& message)
{
    return description + QStringLiteral(": ") + (message.isNull() ? QStringLiteral("(no message string)") : message);
}

} // namespace

LoggingAdditions::~LoggingAdditions() = default;

QString LoggingAdditions::className() const
{
    const char* mangled = typeid(*this).name();
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    return QString::fromLatin1(status == 0 && demangled ? demangled.get() : mangled);
}

QString LoggingAdditions::description() const
{
    return QStringLiteral("<%1: 0x%2>").arg(className()).arg(quintptr(this), 0, 16);
}

void LoggingAdditions::info(const QString&) const
{
}

void LoggingAdditions::logMessage(const QString& message) const
{
    writeLine(Severity::Info, lineFor(description(), message));
}

void LoggingAdditions::logErrorMessage(const QString& message) const
{
    writeLine(Severity::Error, lineFor(description(), message));
}

void LoggingAdditions::appendStringToFilePath(const QString& text, const QString& path)
{
    QFile file(path);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    file.write(text.toUtf8());
}
