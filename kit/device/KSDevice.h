#pragma once

#include "platform/foundation/Error.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

// Facts about the machine the program runs on.
class KSDevice {
public:
    KSDevice() = delete;

    // Reads a named system value ("hw.memsize", ...) as raw bytes; nothing when it cannot.
    using SystemValueReader = std::function<std::optional<QByteArray>(const QString& name)>;

    // The machine's platform UUID.
    static QString getDeviceID();
    // The machine's model identifier; empty when it cannot be read.
    static QString getDeviceTypeIdentifier();
    // The computer's name; empty when it has none.
    static QString getDeviceName();
    // The processor's speed in whole megahertz; -1 when it cannot be read.
    static qint64 getCPUSpeedInMhz();
    // The size of the memory in whole megabytes; -1 when it cannot be read.
    static qint64 getSizeOfRAMInMB();
    // The free size of the file system that holds the path; 0, with the error filled in, when
    // the file system cannot tell.
    static quint64 getFreeSpaceForVolumeWithPath(const QString& path, foundation::Error* error = nullptr);

    // Replaces where system values come from; an empty reader returns to the system.
    static void setSystemValueReader(SystemValueReader reader);
    // A number value by its size: 4 bytes as a 32-bit and 8 bytes as a 64-bit unsigned number;
    // nothing for any other size or a failed read.
    static std::optional<quint64> unsignedSystemValue(const QString& name);
};
