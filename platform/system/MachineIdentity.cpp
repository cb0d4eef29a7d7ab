#include "MachineIdentity.h"

#include "platform/foundation/PlatformLog.h"

#include <QFile>
#include <QRegularExpression>

namespace sys::MachineIdentity {
namespace {

// A machine id is 32 lower-case hex digits and a line break; anything longer is not one.
constexpr qint64 maximumFileSize = 64;

QString machineIdIn(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(file.read(maximumFileSize)).trimmed();
    static const QRegularExpression wellFormed(QStringLiteral("^[0-9a-fA-F]{32}$"));
    if (!wellFormed.match(text).hasMatch())
        return {};
    return text;
}

QString uuidText(const QString& machineId)
{
    const QString hex = machineId.toUpper();
    return hex.mid(0, 8) + QLatin1Char('-') + hex.mid(8, 4) + QLatin1Char('-') + hex.mid(12, 4) + QLatin1Char('-')
        + hex.mid(16, 4) + QLatin1Char('-') + hex.mid(20, 12);
}

} // namespace

QStringList machineIdFiles()
{
    return {QStringLiteral("/etc/machine-id"), QStringLiteral("/var/lib/dbus/machine-id")};
}

QString platformUUIDFromFiles(const QStringList& paths)
{
    for (const QString& path : paths) {
        const QString machineId = machineIdIn(path);
        if (!machineId.isEmpty())
            return uuidText(machineId);
    }
    return {};
}

QString platformUUID()
{
    static const QString uuid = [] {
        const QString found = platformUUIDFromFiles(machineIdFiles());
        if (found.isEmpty())
            qCWarning(foundation::lcPlatform, "this machine has no machine id in %s", qPrintable(machineIdFiles().join(QStringLiteral(", "))));
        return found;
    }();
    return uuid;
}

} // namespace sys::MachineIdentity
