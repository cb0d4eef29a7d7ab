#include "ApplicationIdentities.h"

#include <QHash>
#include <QMutex>

namespace sources {

bool ApplicationIdentity::matchesExecutable(const QString& executablePath) const
{
    if (executablePath.isEmpty())
        return false;
    const QString fileName = executablePath.mid(executablePath.lastIndexOf(QLatin1Char('/')) + 1);
    for (const QString& executable : executables) {
        if (executable.contains(QLatin1Char('/')) ? executablePath.endsWith(executable) : fileName == executable)
            return true;
    }
    return false;
}

namespace ApplicationIdentities {
namespace {

struct Table {
    QMutex mutex;
    // iChat has no Linux counterpart. The Adium part goes to Pidgin, which is asked over its
    // own bus interface.
    QHash<QString, ApplicationIdentity> byIdentifier{
        {chrome,
            {chrome, QStringLiteral("Google Chrome"), {QStringLiteral("google-chrome"), QStringLiteral("com.google.Chrome")},
                {QStringLiteral("/opt/google/chrome/chrome"), QStringLiteral("/extra/chrome")}}},
        {chromium,
            {chromium, QStringLiteral("Chromium"), {QStringLiteral("chromium"), QStringLiteral("chromium-browser"), QStringLiteral("org.chromium.Chromium")},
                {QStringLiteral("chromium"), QStringLiteral("chromium-browser"), QStringLiteral("/chromium-browser/chrome"), QStringLiteral("/app/chromium/chrome")}}},
        {firefox,
            {firefox, QStringLiteral("Firefox"), {QStringLiteral("firefox"), QStringLiteral("firefox-esr"), QStringLiteral("org.mozilla.firefox")},
                {QStringLiteral("firefox"), QStringLiteral("firefox-esr"), QStringLiteral("firefox-bin")}}},
        {adium, {adium, QStringLiteral("Pidgin"), {QStringLiteral("pidgin")}, {QStringLiteral("pidgin")}}},
    };
};

Table& table()
{
    static Table shared;
    return shared;
}

} // namespace

std::optional<ApplicationIdentity> forBundleIdentifier(const QString& bundleIdentifier)
{
    Table& identities = table();
    const QMutexLocker lock(&identities.mutex);
    const auto found = identities.byIdentifier.constFind(bundleIdentifier);
    if (found == identities.byIdentifier.cend())
        return std::nullopt;
    return *found;
}

void registerIdentity(const ApplicationIdentity& identity)
{
    Table& identities = table();
    const QMutexLocker lock(&identities.mutex);
    identities.byIdentifier.insert(identity.bundleIdentifier, identity);
}

} // namespace ApplicationIdentities

} // namespace sources
