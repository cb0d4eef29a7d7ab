#include "KSDevice.h"

#include "platform/system/MachineIdentity.h"
#include "platform/system/SystemValues.h"

#include <QFile>
#include <QMutex>
#include <QSysInfo>

#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>

namespace {

QMutex readerMutex;

KSDevice::SystemValueReader& replacedReader()
{
    static KSDevice::SystemValueReader reader;
    return reader;
}

std::optional<QByteArray> readSystemValue(const QString& name)
{
    KSDevice::SystemValueReader reader;
    {
        const QMutexLocker lock(&readerMutex);
        reader = replacedReader();
    }
    return reader ? reader(name) : sys::SystemValues::read(name);
}

template <class Number>
quint64 numberIn(const QByteArray& bytes)
{
    Number value {};
    std::memcpy(&value, bytes.constData(), sizeof value);
    return value;
}

} // namespace

QString KSDevice::getDeviceID()
{
    return sys::MachineIdentity::platformUUID();
}

QString KSDevice::getDeviceTypeIdentifier()
{
    const std::optional<QByteArray> model = readSystemValue(sys::SystemValues::model);
    return model ? QString::fromUtf8(*model).trimmed() : QString();
}

QString KSDevice::getDeviceName()
{
    return QSysInfo::machineHostName();
}

std::optional<quint64> KSDevice::unsignedSystemValue(const QString& name)
{
    const std::optional<QByteArray> bytes = readSystemValue(name);
    if (!bytes)
        return std::nullopt;
    if (bytes->size() == 4)
        return numberIn<quint32>(*bytes);
    if (bytes->size() == 8)
        return numberIn<quint64>(*bytes);
    return std::nullopt;
}

qint64 KSDevice::getCPUSpeedInMhz()
{
    const std::optional<quint64> hertz = unsignedSystemValue(sys::SystemValues::cpuFrequency);
    return hertz ? qint64(*hertz / 1'000'000) : -1;
}

qint64 KSDevice::getSizeOfRAMInMB()
{
    const std::optional<quint64> bytes = unsignedSystemValue(sys::SystemValues::memorySize);
    return bytes ? qint64(*bytes >> 20) : -1;
}

quint64 KSDevice::getFreeSpaceForVolumeWithPath(const QString& path, foundation::Error* error)
{
    struct statvfs facts {};
    if (statvfs(QFile::encodeName(path).constData(), &facts) != 0) {
        const int code = errno;
        if (error)
            *error = foundation::Error(QStringLiteral("NSPOSIXErrorDomain"), code,
                {{foundation::ErrorKey::LocalizedDescription, QString::fromLocal8Bit(std::strerror(code))},
                    {foundation::ErrorKey::FilePath, path}});
        return 0;
    }
    return quint64(facts.f_bavail) * quint64(facts.f_frsize);
}

void KSDevice::setSystemValueReader(SystemValueReader reader)
{
    const QMutexLocker lock(&readerMutex);
    replacedReader() = std::move(reader);
}
