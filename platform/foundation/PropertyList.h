#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <optional>

namespace foundation {

// Property lists as QVariant: dictionaries are QVariantMap, arrays QVariantList, strings QString,
// integers qint64, reals double, booleans bool, dates QDateTime (UTC) and data QByteArray.
namespace PropertyList {

// Reads the XML or the binary form, whichever the data are. On failure the error text says why.
std::optional<QVariant> read(const QByteArray& data, QString* errorText = nullptr);
std::optional<QVariant> readFile(const QString& path, QString* errorText = nullptr);

std::optional<QVariant> readXml(const QByteArray& data, QString* errorText = nullptr);
std::optional<QVariant> readBinary(const QByteArray& data, QString* errorText = nullptr);

// The XML form; values of other types are written as their text.
QByteArray writeXml(const QVariant& value);
// Writes through a temporary file, so that a failure leaves an existing file as it was.
bool writeXmlFile(const QVariant& value, const QString& path, QString* errorText = nullptr);

} // namespace PropertyList

} // namespace foundation
