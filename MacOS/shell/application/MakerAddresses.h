#pragma once

#include <QString>
#include <QUrl>

// The maker's addresses that the program shows: settings of the standard defaults, empty unless
// the installation or the user sets them. Only web addresses (http, https) count.
namespace MakerAddresses {

inline const QString webSiteKey = QStringLiteral("MakerWebSiteURL");
inline const QString supportMailKey = QStringLiteral("MakerSupportMailAddress");

// The web site; empty when none is set.
QUrl webSite();
// The support page: the site with "/support/", or with "/<language>/support/" for a language.
QUrl supportPage(const QString& languageCode = {});
QString supportMailAddress();

} // namespace MakerAddresses
