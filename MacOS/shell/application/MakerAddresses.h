#pragma once

#include <QString>
#include <QUrl>

// The maker's addresses that the program shows: settings of the standard defaults, empty unless
// the installation or the user sets them. Only web addresses (http, https) count.
namespace MakerAddresses {

inline const QString webSiteKey = QStringLiteral("MakerWebSiteURL");
inline const QString supportMailKey = QStringLiteral("MakerSupportMailAddress");
// The host the maker's downloads come from, as a web address ("https://downloads.example.org").
inline const QString downloadHostKey = QStringLiteral("MakerDownloadHostURL");
inline const QString welcomeMoviePath = QStringLiteral("/Videos/Lorvendale/WelcomeMovie.mov");

// The web site; empty when none is set.
QUrl webSite();
// The support page: the site with "/support/", or with "/<language>/support/" for a language.
QUrl supportPage(const QString& languageCode = {});
QString supportMailAddress();
// The welcome movie on the download host; empty when no host is set.
QUrl welcomeMovie();

} // namespace MakerAddresses
