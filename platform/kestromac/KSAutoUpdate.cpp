#include "KSAutoUpdate.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WebAddress.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

QString localized(const QString& key)
{
    return foundation::Bundle::main().localizedString(key, QStringLiteral("KSAutoUpdate")).value_or(key);
}

} // namespace

KSAutoUpdate::KSAutoUpdate(QObject* parent)
    : QObject(parent)
    , m_currentVersion(QVersionNumber::fromString(QCoreApplication::applicationVersion()))
    , m_network(new QNetworkAccessManager(this))
{
    qRegisterMetaType<KSAutoUpdate::Result>();
    m_presenter = [this](const Result& result, bool withDialog) { presentInMessageBox(result, withDialog); };
}

KSAutoUpdate::~KSAutoUpdate()
{
    if (m_reply)
        m_reply->abort();
}

QUrl KSAutoUpdate::feedAddress() const
{
    if (m_feedAddress)
        return *m_feedAddress;
    return QUrl(foundation::UserDefaults::standard().string(feedAddressKey).trimmed());
}

void KSAutoUpdate::checkForUpdateWithDialog(bool withDialog)
{
    if (m_reply) {
        QNetworkReply* previous = m_reply;
        m_reply = nullptr;
        previous->disconnect(this);
        previous->abort();
        previous->deleteLater();
    }
    const QUrl address = feedAddress();
    if (address.isEmpty()) {
        finish({Outcome::NoFeed, {}, QStringLiteral("no update feed is set")}, withDialog);
        return;
    }
    if (!foundation::isWebAddress(address)) {
        finish({Outcome::Failed, {}, QStringLiteral("the update feed address '%1' is not an http or https address").arg(address.toString())},
               withDialog);
        return;
    }
    QNetworkRequest request(address);
    request.setTransferTimeout(transferTimeoutMilliseconds);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(5);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    connect(reply, &QNetworkReply::redirected, reply, [reply](const QUrl& target) {
        if (!foundation::isWebAddress(target))
            reply->abort();
    });
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply](qint64 received, qint64) {
        if (received > maximumFeedSize)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, [this, withDialog] { replyFinished(withDialog); });
}

void KSAutoUpdate::replyFinished(bool withDialog)
{
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        finish({Outcome::Failed, {}, QStringLiteral("the update feed could not be read: %1").arg(reply->errorString())}, withDialog);
        return;
    }
    const QByteArray data = reply->read(maximumFeedSize + 1);
    if (data.size() > maximumFeedSize) {
        finish({Outcome::Failed, {}, QStringLiteral("the update feed is larger than %1 bytes").arg(maximumFeedSize)}, withDialog);
        return;
    }
    QString why;
    const std::optional<Release> release = parseFeed(data, &why);
    if (!release) {
        finish({Outcome::Failed, {}, why}, withDialog);
        return;
    }
    const Outcome outcome = release->version > m_currentVersion ? Outcome::NewerVersion : Outcome::UpToDate;
    finish({outcome, *release, {}}, withDialog);
}

std::optional<KSAutoUpdate::Release> KSAutoUpdate::parseFeed(const QByteArray& data, QString* why)
{
    auto fail = [why](const QString& reason) -> std::optional<Release> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    QString readError;
    const std::optional<QVariant> contents = foundation::PropertyList::read(data, &readError);
    if (!contents)
        return fail(QStringLiteral("the update feed is not a property list: %1").arg(readError));
    if (contents->typeId() != QMetaType::QVariantMap)
        return fail(QStringLiteral("the update feed is not a dictionary"));
    const QVariantMap feed = contents->toMap();
    const QVersionNumber version = QVersionNumber::fromString(feed.value(versionKey).toString());
    if (version.isNull())
        return fail(QStringLiteral("the update feed names no version"));
    const QUrl address(feed.value(addressKey).toString());
    if (!foundation::isWebAddress(address))
        return fail(QStringLiteral("the update feed names no http or https address"));
    return Release{version, address};
}

QString KSAutoUpdate::messageForResult(const Result& result)
{
    switch (result.outcome) {
    case Outcome::NewerVersion:
        return localized(QStringLiteral("NewerVersionAvailable")).arg(result.release.version.toString(), result.release.address.toString());
    case Outcome::UpToDate:
        return localized(QStringLiteral("UpToDate"));
    case Outcome::NoFeed:
        return localized(QStringLiteral("NoFeed"));
    case Outcome::Failed:
        break;
    }
    return localized(QStringLiteral("CheckFailed")).arg(result.reason);
}

void KSAutoUpdate::finish(const Result& result, bool withDialog)
{
    Q_EMIT checkFinished(result);
    if (m_presenter)
        m_presenter(result, withDialog);
}

void KSAutoUpdate::presentInMessageBox(const Result& result, bool withDialog)
{
    if (!withDialog && result.outcome != Outcome::NewerVersion)
        return;
    auto* box = new QMessageBox(QMessageBox::Information, QCoreApplication::applicationName(), messageForResult(result), QMessageBox::Ok, m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setTextInteractionFlags(Qt::TextSelectableByMouse);
    box->open();
}
