#include "WeatherFetcher.h"

#include "WeatherForecast.h"

#include "platform/sources/WebFetch.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

QNetworkAccessManager& network()
{
    static QNetworkAccessManager* manager = [] {
        return new QNetworkAccessManager(qApp);
    }();
    return *manager;
}

} // namespace

WeatherFetcher::WeatherFetcher(WeatherFetcherDelegate* delegate, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
{
    m_answerTimer.setSingleShot(true);
    m_answerTimer.setInterval(defaultAnswerTime);
    connect(&m_answerTimer, &QTimer::timeout, this, &WeatherFetcher::answerTimeUp);
}

WeatherFetcher::~WeatherFetcher()
{
    abortReply();
}

void WeatherFetcher::startFetch(const QString& location, const QUrl& service)
{
    if (m_disposed) {
        error(QStringLiteral("cannot start fetch because object is disposed"));
        return;
    }
    abortReply();
    const QUrl url = WeatherForecast::requestURL(service.isEmpty() ? WeatherForecast::serviceAddress() : service, location);
    if (!url.isValid()) {
        error(QStringLiteral("unable to create the url"));
        fail({});
        return;
    }
    QNetworkReply* reply = network().get(sources::WebFetch::request(url));
    if (!reply) {
        error(QStringLiteral("unable to create the connection"));
        fail({});
        return;
    }
    m_reply = reply;
    sources::WebFetch::guard(reply, WeatherForecast::maximumReplySize);
    connect(reply, &QNetworkReply::finished, this, [this, reply] { finished(reply); });
    m_answerTimer.start();
}

void WeatherFetcher::cancelFetch()
{
    if (m_disposed) {
        error(QStringLiteral("cannot cancel fetch because object is disposed"));
        return;
    }
    abortReply();
}

void WeatherFetcher::dispose()
{
    m_disposed = true;
    m_delegate = nullptr;
    abortReply();
}

void WeatherFetcher::answerTimeUp()
{
    if (!m_reply)
        return;
    abortReply();
    const double seconds = std::chrono::duration<double>(m_answerTimer.intervalAsDuration()).count();
    fail(QStringLiteral("the weather service did not answer within %1 seconds").arg(seconds));
}

void WeatherFetcher::abortReply()
{
    m_answerTimer.stop();
    QNetworkReply* reply = m_reply.data();
    m_reply.clear();
    if (!reply)
        return;
    // Its end is no answer any more.
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}

void WeatherFetcher::fail(const QString& reason)
{
    if (!reason.isEmpty())
        log(QStringLiteral("the weather could not be fetched: %@"), reason);
    if (m_delegate)
        m_delegate->fetchFailed();
}

void WeatherFetcher::finished(QNetworkReply* reply)
{
    reply->deleteLater();
    if (reply != m_reply)
        return;
    m_reply.clear();
    m_answerTimer.stop();
    if (sources::WebFetch::wasTooLarge(reply)) {
        fail(foundation::format(QStringLiteral("the reply is larger than %d bytes"), WeatherForecast::maximumReplySize));
        return;
    }
    if (reply->error() != QNetworkReply::NoError) {
        fail(reply->errorString());
        return;
    }
    const QByteArray data = reply->readAll();
    if (data.isEmpty()) {
        fail(QStringLiteral("the reply is empty"));
        return;
    }
    QString why;
    const std::optional<WeatherForecast::DayForecast> forecast = WeatherForecast::parseReply(data, &why);
    if (!forecast) {
        error(QStringLiteral("error parsing the weather reply: %@"), why);
        fail({});
        return;
    }
    if (!forecast->isComplete()) {
        info(QStringLiteral("the reply misses a value"));
        fail({});
        return;
    }
    try {
        if (m_delegate)
            m_delegate->fetchCompletedWithType(forecast->type, forecast->minTemp, forecast->maxTemp);
    } catch (const std::exception& exception) {
        error(QStringLiteral("error updating database: %@"), QString::fromLocal8Bit(exception.what()));
        fail({});
    }
}
