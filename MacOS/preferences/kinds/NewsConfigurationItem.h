#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QVariantMap>
#include <utility>

// One feed of the news settings and the check of its address: a feed is taken as it is, a
// web page is searched for the feeds its head announces, of which one is chosen. While the
// check runs the state counts down from -1 every tenth of a second (it drives a spinning
// wheel); it ends in feedFound or checkFailed.
class NewsConfigurationItem : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY changed)
    Q_PROPERTY(QString currentFeed READ currentFeed WRITE setCurrentFeed NOTIFY changed)
    Q_PROPERTY(int state READ state NOTIFY changed)
public:
    static constexpr int noAddress = 0;
    static constexpr int feedFound = 1;
    static constexpr int checkFailed = 2;
    static constexpr int tickMilliseconds = 100;
    // Larger replies are neither a page nor a feed a diary reads.
    static constexpr qint64 maximumReplySize = 4 * 1024 * 1024;
    static constexpr int transferTimeoutMilliseconds = 30 * 1000;

    // The entry (nil for a new row) and the network it checks over; the check starts at once.
    NewsConfigurationItem(const QVariantMap& feedInfo, QNetworkAccessManager* network, QObject* parent = nullptr);
    ~NewsConfigurationItem() override;

    // The address to request for what the user typed: "feed://" becomes "http://", an address
    // without a scheme gets "http://" in front. Invalid for an empty text.
    static QUrl requestAddress(const QString& typed);

    QString url() const;
    void setUrl(const QString& url);
    // The titles of the feeds found by the last check.
    QStringList possibleFeeds() const;
    QString currentFeed() const { return m_currentFeed; }
    // Chooses a found feed; the entry's "ActualURL" becomes its address, or goes when the
    // title is none of them.
    void setCurrentFeed(const QString& title);
    int state() const { return m_state; }
    bool isChecking() const { return m_state < 0; }
    const QVariantMap& feedInfo() const { return m_feedInfo; }
    // The address last requested (the final one after redirects).
    QUrl requestURL() const { return m_requestURL; }

    // Ends a running check.
    void dispose();

Q_SIGNALS:
    void changed();

private:
    void startCheck();
    void cancelRequest();
    void tick();
    void readSome();
    void finished();
    void fail();
    void evaluate(const QByteArray& contentType, const QByteArray& body);
    void foundFeeds(const QList<std::pair<QString, QUrl>>& feeds);

    QVariantMap m_feedInfo;
    QPointer<QNetworkAccessManager> m_network;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_receivedData;
    QTimer m_ticker;
    int m_state = noAddress;
    QUrl m_requestURL;
    QUrl m_actualRequestURL;
    // Title and address, in the order found.
    QList<std::pair<QString, QUrl>> m_possibleFeeds;
    QString m_currentFeed;
};
