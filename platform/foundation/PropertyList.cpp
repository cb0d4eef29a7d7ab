#include "PropertyList.h"

#include "AtomicFile.h"

#include <QFile>

namespace foundation::PropertyList {

namespace {
constexpr qint64 maximumFileSize = 256 * 1024 * 1024;
}

std::optional<QVariant> read(const QByteArray& data, QString* errorText)
{
    if (data.startsWith("bplist"))
        return readBinary(data, errorText);
    return readXml(data, errorText);
}

std::optional<QVariant> readFile(const QString& path, QString* errorText)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (errorText)
            *errorText = QStringLiteral("cannot open %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    if (file.size() > maximumFileSize) {
        if (errorText)
            *errorText = QStringLiteral("%1 is too large for a property list").arg(path);
        return std::nullopt;
    }
    return read(file.readAll(), errorText);
}

bool writeXmlFile(const QVariant& value, const QString& path, QString* errorText)
{
    QString why;
    if (!AtomicFile::replace(path, writeXml(value), &why)) {
        if (errorText)
            *errorText = QStringLiteral("cannot write %1: %2").arg(path, why);
        return false;
    }
    return true;
}

} // namespace foundation::PropertyList
