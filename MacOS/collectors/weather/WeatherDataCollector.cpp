#include "WeatherDataCollector.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/WeatherElement.h"
#include "MacOS/shell/dispose/DisposeCenter.h"

WeatherDataCollector::WeatherDataCollector(QObject* parent)
    : DaemonDataCollector(parent)
{
    m_fetchTimer.setInterval(fetchIntervalMilliseconds);
    connect(&m_fetchTimer, &QTimer::timeout, this, [this] { fetch(); });
}

WeatherDataCollector::~WeatherDataCollector()
{
    DisposeCenter::sharedCenter().disposeLater(&m_fetcher);
}

void WeatherDataCollector::start()
{
    DaemonDataCollector::start();
    fetch();
    if (configuration())
        m_locationObservation = connect(configuration(), &ConfigurationNode::valueChanged, this, [this](const QString& property) {
            if (property == locationKey)
                fetch();
        });
    m_fetchTimer.start();
}

void WeatherDataCollector::stop()
{
    DisposeCenter::sharedCenter().disposeLater(&m_fetcher);
    m_fetchTimer.stop();
    disconnect(m_locationObservation);
    DaemonDataCollector::stop();
}

void WeatherDataCollector::fetch()
{
    DisposeCenter::sharedCenter().disposeLater(&m_fetcher);
    const QString location = configuration() ? configuration()->value(locationKey).toString() : QString();
    if (location.isEmpty())
        return;
    m_fetcher = new WeatherFetcher(this, this);
    m_fetcher->startFetch(location, m_service);
}

void WeatherDataCollector::fetchFailed()
{
    // The next tick tries again.
    DisposeCenter::sharedCenter().disposeLater(&m_fetcher);
}

void WeatherDataCollector::fetchCompletedWithType(int type, int minTemp, int maxTemp)
{
    DisposeCenter::sharedCenter().disposeLater(&m_fetcher);
    updateDatabase(
        [this, type, minTemp, maxTemp](Diary& diary) {
            Day* today = diary.currentDay();
            if (!today)
                throwError(QStringLiteral("unable to get today's day"));
            WeatherElement* weather = today->weatherElement();
            bool changed = false;
            if (weather->type() != type) {
                weather->setType(type);
                changed = true;
            }
            if (weather->minTemp() != minTemp) {
                weather->setMinTemp(minTemp);
                changed = true;
            }
            if (weather->maxTemp() != maxTemp) {
                weather->setMaxTemp(maxTemp);
                changed = true;
            }
            if (changed)
                weather->setImportState(0);
            return true;
        },
        [this](const std::exception& raised) { error(QStringLiteral("error in fetchCompletedWithType: %@"), describeCaughtException(raised)); });
}
