#include "KSComponentCheck.h"

#include "platform/foundation/PlatformLog.h"
#include "platform/foundation/PropertyList.h"
#include "platform/system/StandardLocations.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QVersionNumber>

KSComponentCheck::KSComponentCheck(QString builtWithVersion, QString recordPath)
    : m_builtWithVersion(std::move(builtWithVersion))
    , m_recordPath(std::move(recordPath))
{
}

KSComponentCheck& KSComponentCheck::sharedInstance()
{
    static KSComponentCheck instance(QStringLiteral(QT_VERSION_STR),
                                     sys::StandardLocations::preferencesDomainFile(QStringLiteral("org.lorvendale.ComponentCheck")));
    return instance;
}

bool KSComponentCheck::isCompatible(const QString& builtWith, const QString& running)
{
    const QVersionNumber built = QVersionNumber::fromString(builtWith);
    const QVersionNumber found = QVersionNumber::fromString(running);
    if (built.segmentCount() < 2 || found.segmentCount() < 2)
        return false;
    return built.majorVersion() == found.majorVersion() && found.minorVersion() >= built.minorVersion();
}

QStringList KSComponentCheck::loadedQtLibraries()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> seen;
    QStringList libraries;
    static const QRegularExpression qtLibrary(QStringLiteral("/libQt\\d[A-Za-z]+\\.so[.\\d]*$"));
    const QList<QByteArray> lines = maps.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QString path = QString::fromUtf8(line.mid(slash)).trimmed();
        if (qtLibrary.match(path).hasMatch() && !seen.contains(path)) {
            seen.insert(path);
            libraries.append(path);
        }
    }
    return libraries;
}

QString KSComponentCheck::versionOfLibrary(const QString& path)
{
    static const QRegularExpression version(QStringLiteral("\\.so\\.(\\d+\\.\\d+\\.\\d+)$"));
    const QRegularExpressionMatch match = version.match(QFileInfo(path).fileName());
    return match.hasMatch() ? match.captured(1) : QString();
}

bool KSComponentCheck::checkComponentCompatibility()
{
    const QString running = QString::fromLatin1(qVersion());
    if (!isCompatible(m_builtWithVersion, running)) {
        qCWarning(foundation::lcPlatform, "built with Qt %s, but Qt %s was found", qPrintable(m_builtWithVersion), qPrintable(running));
        return false;
    }
    for (const QString& library : loadedQtLibraries()) {
        const QString version = versionOfLibrary(library);
        if (!version.isEmpty() && version != running) {
            qCWarning(foundation::lcPlatform, "%s is of Qt %s, but the program runs with Qt %s", qPrintable(library), qPrintable(version),
                      qPrintable(running));
            return false;
        }
    }
    return true;
}

void KSComponentCheck::updateComponentCompatibility()
{
    const QVariantMap record{
        {QStringLiteral("LastRunEnded"), QDateTime::currentDateTimeUtc()},
        {QStringLiteral("BuiltWithQtVersion"), m_builtWithVersion},
        {QStringLiteral("RanWithQtVersion"), QString::fromLatin1(qVersion())},
    };
    QDir().mkpath(QFileInfo(m_recordPath).absolutePath());
    QString why;
    if (!foundation::PropertyList::writeXmlFile(record, m_recordPath, &why))
        qCWarning(foundation::lcPlatform, "unable to record the end of the run: %s", qPrintable(why));
}
