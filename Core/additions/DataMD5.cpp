#include "DataMD5.h"

#include <QCryptographicHash>

namespace DataMD5 {

QString md5(const QByteArray& data)
{
    return QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Md5).toHex().toUpper());
}

} // namespace DataMD5
