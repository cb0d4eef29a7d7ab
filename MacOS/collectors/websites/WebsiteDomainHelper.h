#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class Diary;
class WebsitesDomain;

// The web hosts of the diary: one record per host name, shared by the pages of all days.
namespace WebsiteDomainHelper {

// The host of an address, or nothing (logged) for an address without one.
std::optional<QString> parseDomainNameFromURL(const QString& address);
// The diary's record of the host, made when missing.
WebsitesDomain* domainWithName(const QString& name, Diary& diary);
// The same; nothing when missing and not to be made.
WebsitesDomain* domainWithName(const QString& name, Diary& diary, bool createIfNotExists);
// The records of all those hosts, those missing made, in one fetch.
QHash<QString, WebsitesDomain*> domainsWithNames(const QStringList& names, Diary& diary);

} // namespace WebsiteDomainHelper
