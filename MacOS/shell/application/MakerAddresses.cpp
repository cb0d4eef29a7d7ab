#include "MakerAddresses.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WebAddress.h"

namespace MakerAddresses {

QUrl webSite()
{
    const QUrl site(foundation::UserDefaults::standard().string(webSiteKey).trimmed());
    return foundation::isWebAddress(site) ? site : QUrl();
}

QUrl supportPage(const QString& languageCode)
{
    QUrl page = webSite();
    if (page.isEmpty())
        return {};
    QString path = page.path();
    while (path.endsWith(QLatin1Char('/')))
        path.chop(1);
    // The language code comes from the locale, never from outside input; it is one path part.
    const QString language = QString(languageCode).remove(QLatin1Char('/'));
    path += language.isEmpty() ? QStringLiteral("/support/") : QStringLiteral("/%1/support/").arg(language);
    page.setPath(path);
    return page;
}

QUrl welcomeMovie()
{
    QUrl movie(foundation::UserDefaults::standard().string(downloadHostKey).trimmed());
    if (!foundation::isWebAddress(movie))
        return {};
    // Only the host counts: a path, query or fragment in the setting is not the movie's.
    movie.setPath(welcomeMoviePath);
    movie.setQuery(QString());
    movie.setFragment(QString());
    return movie;
}

QString supportMailAddress()
{
    return foundation::UserDefaults::standard().string(supportMailKey).trimmed();
}

} // namespace MakerAddresses
