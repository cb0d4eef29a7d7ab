#pragma once

#include "platform/foundation/PropertyList.h"
#include "platform/system/StandardLocations.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariantMap>

// Helpers of the suites that run configuration nodes against a second program. A suite that
// includes this defines CONFIGURATION_PEER as the path of that program.
namespace nodetest {

// Node keys are shared by every process on the bus; each test takes keys of its own.
inline QString uniqueKey(const char* stem)
{
    return QString::fromLatin1(stem) + QUuid::createUuid().toString(QUuid::Id128);
}

// What is in the preferences file on disk, as the other program would read it.
inline QVariantMap storedOnDisk()
{
    const std::optional<QVariant> content = foundation::PropertyList::readFile(
        sys::StandardLocations::preferencesDomainFile(sys::StandardLocations::preferencesDomain));
    return content ? content->toMap() : QVariantMap();
}

struct PeerResult {
    int exitCode = -1;
    QByteArray output;
};

// Runs the second program, which writes the text through a node of the key.
inline PeerResult runPeer(const QString& nodeKey, const QString& property, const QString& text)
{
    QProcess peer;
    peer.start(QStringLiteral(CONFIGURATION_PEER), {nodeKey, property, text});
    if (!peer.waitForFinished(30000))
        return {};
    return {peer.exitStatus() == QProcess::NormalExit ? peer.exitCode() : -1, peer.readAllStandardOutput().trimmed()};
}

} // namespace nodetest
