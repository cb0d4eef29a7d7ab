#pragma once

#include "WeatherFetcher.h"

#include "MacOS/collectors/framework/DaemonDataCollector.h"

#include <QPointer>
#include <QTimer>
#include <QUrl>

// The collector of the weather kind: it keeps today's weather of the configured place in the
// day's weather element, fetched at the start, whenever the place changes and every minute.
// Main thread.
class WeatherDataCollector : public DaemonDataCollector, public WeatherFetcherDelegate {
    Q_OBJECT
public:
    static inline const QString locationKey = QStringLiteral("location");
    static constexpr int fetchIntervalMilliseconds = 60 * 1000;

    Q_INVOKABLE explicit WeatherDataCollector(QObject* parent = nullptr);
    ~WeatherDataCollector() override;

    void start() override;
    void stop() override;

    // Starts a fetch for the configured place; nothing while none is set.
    void fetch();
    void fetchFailed() override;
    void fetchCompletedWithType(int type, int minTemp, int maxTemp) override;

    bool isFetching() const { return m_fetcher && m_fetcher->isFetching(); }
    // Tests point the collector at a service of their own; empty: the configured one.
    void setServiceAddress(const QUrl& service) { m_service = service; }

private:
    QTimer m_fetchTimer;
    QPointer<WeatherFetcher> m_fetcher;
    QMetaObject::Connection m_locationObservation;
    QUrl m_service;
};
