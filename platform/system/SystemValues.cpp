#include "SystemValues.h"

#include <QFile>
#include <QRegularExpression>

#include <unistd.h>

namespace sys::SystemValues {
namespace {

constexpr qint64 largestFactFile = 1 << 20;

std::optional<QByteArray> fileText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.read(largestFactFile).trimmed();
}

QByteArray bytesOf(quint64 value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

std::optional<quint64> physicalMemory()
{
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages <= 0 || pageSize <= 0)
        return std::nullopt;
    return quint64(pages) * quint64(pageSize);
}

} // namespace

std::optional<quint64> processorFrequency(const QString& cpufreqFile, const QString& cpuinfoFile)
{
    if (const auto kilohertz = fileText(cpufreqFile)) {
        bool ok = false;
        const quint64 value = kilohertz->toULongLong(&ok);
        if (ok && value > 0)
            return value * 1000;
    }
    if (const auto cpuinfo = fileText(cpuinfoFile)) {
        static const QRegularExpression speedLine(QStringLiteral("^cpu MHz\\s*:\\s*([0-9.]+)"), QRegularExpression::MultilineOption);
        const auto match = speedLine.match(QString::fromLatin1(*cpuinfo));
        bool ok = false;
        const double megahertz = match.hasMatch() ? match.captured(1).toDouble(&ok) : 0.0;
        if (ok && megahertz > 0.0)
            return quint64(megahertz * 1'000'000.0);
    }
    return std::nullopt;
}

std::optional<QByteArray> read(const QString& name)
{
    if (name == cpuFrequency) {
        const auto hertz = processorFrequency(QStringLiteral("/sys/devices/system/cpu/cpu0/cpufreq/cpuinfo_max_freq"), QStringLiteral("/proc/cpuinfo"));
        return hertz ? std::optional(bytesOf(*hertz)) : std::nullopt;
    }
    if (name == memorySize) {
        const auto bytes = physicalMemory();
        return bytes ? std::optional(bytesOf(*bytes)) : std::nullopt;
    }
    if (name == model)
        return fileText(QStringLiteral("/sys/class/dmi/id/product_name"));
    return std::nullopt;
}

} // namespace sys::SystemValues
