#pragma once

#include "DatabaseWebsiteVisit.h"

#include "MacOS/collectors/query/QueryCollector.h"
#include "MacOS/collectors/query/QueryController.h"

#include "Core/dates/DiaryClock.h"

#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>
#include <vector>

class ChromeHistorySource;
class FirefoxHistorySource;
class WebsitesQuery;

// The collector of the websites element: the pages the user visits in Firefox, in Chrome and
// Chromium, and in Safari's history files, each stored on the day of its visit. A page visited
// again within a minute is one visit, reloaded. Firefox's history is read whenever it changes,
// Chrome's and Chromium's one day after the other while the browser is closed, and Safari's
// entries as its history files appear. Browsers installed later are found within a minute.
class WebsitesCollector : public QueryCollector, public QueryControllerDelegate {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultBrowserRescanInterval{60000};
    // Visits are stored in batches that each keep a turn of the main thread short, however
    // many a browser hands over at once (an import, a sync), with the event loop running in
    // between.
    static constexpr QueryBatches::Rhythm visitBatchRhythm{1000, std::chrono::milliseconds(0), std::chrono::milliseconds(16)};

    Q_INVOKABLE explicit WebsitesCollector(QObject* parent = nullptr);
    ~WebsitesCollector() override;

    // Set before start (tests set their own): the present moment, how quickly file changes
    // are seen, how long a failed reading waits, and how often running browsers are looked for.
    void setClock(DiaryClock clock) { m_clock = std::move(clock); }
    void setWatchLatency(std::chrono::milliseconds latency) { m_watchLatency = latency; }
    void setReadRetryInterval(std::chrono::milliseconds interval) { m_readRetryInterval = interval; }
    void setDetectorInterval(std::chrono::milliseconds interval) { m_detectorInterval = interval; }

    void start() override;
    void stop() override;

    const std::vector<std::unique_ptr<FirefoxHistorySource>>& firefoxSources() const { return m_firefoxSources; }
    const std::vector<std::unique_ptr<ChromeHistorySource>>& chromeSources() const { return m_chromeSources; }

    // Safari's items, oldest first: a report may be stored in more than one batch.
    void queryFoundItems(Query& query, const QVariantList& items, const QDateTime& suspendedAtDate) override;

    bool queryControllerFetchedItems(QueryController& controller, const QVariantList& items) override;
    void queryControllerReachedDate(QueryController& controller, const QDateTime& date) override;
    std::optional<QDateTime> reachedDateOfQueryController(QueryController& controller) override;

protected:
    bool insertItems(const QVariantList& items, Diary& diary) override;

private:
    ChromeHistorySource* chromeSourceOf(const QueryController& controller) const;
    // Sources for the browser folders that exist now and have none yet.
    void addChromeSources();
    void addFirefoxSources();
    // Firefox extension (WebsitesCollectorFireFox.cpp).
    void startObservingFirefox();
    void stopObservingFirefox();
    bool writePlacesIntoAgentDatabase(const QList<DatabaseWebsiteVisit>& visits);
    // Stores visits dated in diary dates in a transaction; true once saved.
    bool storeVisits(const QList<DatabaseWebsiteVisit>& visits);

    DiaryClock m_clock;
    std::optional<std::chrono::milliseconds> m_watchLatency;
    std::optional<std::chrono::milliseconds> m_readRetryInterval;
    std::optional<std::chrono::milliseconds> m_detectorInterval;
    QDateTime m_insertingMinDate;
    std::unique_ptr<WebsitesQuery> m_websitesQuery;
    std::vector<std::unique_ptr<ChromeHistorySource>> m_chromeSources;
    std::vector<std::unique_ptr<FirefoxHistorySource>> m_firefoxSources;
    QTimer m_browserRescanTimer;
};
