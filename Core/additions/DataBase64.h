#pragma once

#include <QByteArray>
#include <QString>

namespace DataBase64 {

// Decodes leniently: characters outside the alphabet are skipped and decoding ends at the
// first "="; an unfinished group at the end of a text without "=" gives nothing. A null text
// gives empty data.
QByteArray dataWithBase64EncodedString(const QString& text);

// Every group of four characters is followed by "\n" once the current line holds at least
// lineLength characters, so lines break only between groups; 0 means no line breaks.
QString base64EncodingWithLineLength(const QByteArray& data, int lineLength);

QString base64Encoding(const QByteArray& data);

} // namespace DataBase64
