#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// The mail message files under tests/fixtures/mail that the collector suites read.
namespace mailfixtures {

inline QString path(const QString& name)
{
    return QStringLiteral(FIXTURES_DIR "/mail/") + name;
}

inline QByteArray bytes(const QString& name)
{
    QFile file(path(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return file.readAll();
}

} // namespace mailfixtures
