#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <chrono>

#include <QNetworkReply>

// Whoever receives what a weather fetch brought.
class WeatherFetcherDelegate {
public:
    virtual ~WeatherFetcherDelegate() = default;
    virtual void fetchFailed() = 0;
    // The weather type of the diary and the day's lowest and highest temperature in degrees Celsius.
    virtual void fetchCompletedWithType(int type, int minTemp, int maxTemp) = 0;
};

// One fetch of today's weather of a place at a time; a new fetch replaces the one under way.
// A service that does not answer in time fails the fetch, so that a fetch ends before the next
// one is due. Disposing ends the fetch under way and drops the delegate, so that no answer
// reaches it any more. Main thread.
class WeatherFetcher : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    // Well within the collector's minute between two fetches.
    static constexpr std::chrono::milliseconds defaultAnswerTime{30000};

    // The delegate is not owned; it must stay until the fetcher is disposed.
    explicit WeatherFetcher(WeatherFetcherDelegate* delegate, QObject* parent = nullptr);
    ~WeatherFetcher() override;

    // Fetches from the configured service unless one is given.
    void startFetch(const QString& location, const QUrl& service = {});
    void cancelFetch();
    void dispose() override;

    // How long the service may take for its whole answer.
    void setAnswerTime(std::chrono::milliseconds time) { m_answerTimer.setInterval(time); }

    bool isFetching() const { return m_reply != nullptr; }
    bool isDisposed() const { return m_disposed; }

private:
    void finished(QNetworkReply* reply);
    void answerTimeUp();
    void abortReply();
    // Logs why, and tells the delegate.
    void fail(const QString& reason);

    WeatherFetcherDelegate* m_delegate;
    bool m_disposed = false;
    QPointer<QNetworkReply> m_reply;
    QTimer m_answerTimer;
};
