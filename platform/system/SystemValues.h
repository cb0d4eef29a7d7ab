#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace sys {

// Named values of the running system as raw bytes in the machine's byte order, the way the
// kernel of the other platform hands them out. Each name maps to the equivalent fact here.
namespace SystemValues {

inline const QString cpuFrequency = QStringLiteral("hw.cpufrequency"); // hertz, 64-bit
inline const QString memorySize = QStringLiteral("hw.memsize"); // bytes, 64-bit
inline const QString model = QStringLiteral("hw.model"); // text

// The value's bytes; nothing when the system cannot tell or the name is unknown.
std::optional<QByteArray> read(const QString& name);

// The highest frequency of the first processor in hertz, from the kernel's frequency table,
// else the speed the processor list names; nothing when neither can be read.
std::optional<quint64> processorFrequency(const QString& cpufreqFile, const QString& cpuinfoFile);

} // namespace SystemValues

} // namespace sys
