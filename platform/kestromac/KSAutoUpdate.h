#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>
#include <QVersionNumber>

#include <functional>
#include <optional>

class QNetworkAccessManager;
#include <QNetworkReply>
class QWidget;

// Looks for a newer version of the program in an update feed and tells the user where to find
// it. It never downloads or runs anything. The feed's address is the standard default
// "KSAutoUpdateFeedURL", empty unless the user or the installation sets it; without one
// nothing is fetched. The feed is a property list dictionary with "Version" (the newest
// version, as dotted numbers) and "Address" (the web page of that version).
class KSAutoUpdate : public QObject {
    Q_OBJECT
public:
    static inline const QString feedAddressKey = QStringLiteral("KSAutoUpdateFeedURL");
    static inline const QString versionKey = QStringLiteral("Version");
    static inline const QString addressKey = QStringLiteral("Address");
    static constexpr qint64 maximumFeedSize = 64 * 1024;
    static constexpr int transferTimeoutMilliseconds = 30000;

    struct Release {
        QVersionNumber version;
        QUrl address;
    };

    enum class Outcome { NewerVersion, UpToDate, NoFeed, Failed };

    struct Result {
        Outcome outcome = Outcome::Failed;
        Release release;
        QString reason;
    };

    // Tells the user the result; `withDialog` false asks to stay quiet unless there is news.
    using Presenter = std::function<void(const Result& result, bool withDialog)>;

    explicit KSAutoUpdate(QObject* parent = nullptr);
    ~KSAutoUpdate() override;

    QUrl feedAddress() const;
    void setFeedAddress(const QUrl& address) { m_feedAddress = address; }
    QVersionNumber currentVersion() const { return m_currentVersion; }
    void setCurrentVersion(const QVersionNumber& version) { m_currentVersion = version; }
    void setPresenter(Presenter presenter) { m_presenter = std::move(presenter); }
    // The window the default presentation belongs to.
    void setWindow(QWidget* window) { m_window = window; }

    // Starts a check in the background; a check under way is replaced. With the dialog every
    // outcome is shown, without it only a newer version.
    void checkForUpdateWithDialog(bool withDialog);
    bool isChecking() const { return m_reply != nullptr; }

    // The release a feed names; nothing (with the reason) for a feed that is not one.
    static std::optional<Release> parseFeed(const QByteArray& data, QString* why = nullptr);
    // The text the user reads for a result.
    static QString messageForResult(const Result& result);

Q_SIGNALS:
    void checkFinished(const KSAutoUpdate::Result& result);

private:
    void finish(const Result& result, bool withDialog);
    void replyFinished(bool withDialog);
    void presentInMessageBox(const Result& result, bool withDialog);

    std::optional<QUrl> m_feedAddress;
    QVersionNumber m_currentVersion;
    Presenter m_presenter;
    QPointer<QWidget> m_window;
    QNetworkAccessManager* m_network = nullptr;
    QPointer<QNetworkReply> m_reply;
};

Q_DECLARE_METATYPE(KSAutoUpdate::Result)
