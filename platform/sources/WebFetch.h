#pragma once

#include <QNetworkRequest>
#include <QUrl>

class QNetworkReply;

namespace sources {

// Fetches of outside data over http and https (feeds, forecasts): what every request asks, and
// the guards every reply gets.
namespace WebFetch {

inline constexpr int transferTimeoutMilliseconds = 60 * 1000;
inline constexpr int maximumRedirects = 5;

// Asks the server itself, never a cache, for at most a minute.
QNetworkRequest request(const QUrl& url);
// The reply follows redirects only to http and https addresses, and ends once it brings more
// than the given size.
void guard(QNetworkReply* reply, qint64 maximumSize);
// Whether the guard ended the reply for its size.
bool wasTooLarge(const QNetworkReply* reply);
// Why a finished reply brings nothing to read, each failure in words of its own; empty when it
// brings a body.
QString failureOf(const QNetworkReply* reply);

} // namespace WebFetch

} // namespace sources
