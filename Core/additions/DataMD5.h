#pragma once

#include <QByteArray>
#include <QString>

namespace DataMD5 {

// The MD5 digest of the bytes as 32 upper-case hexadecimal digits.
QString md5(const QByteArray& data);

} // namespace DataMD5
