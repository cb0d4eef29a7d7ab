#include "KSNewsletterSubscription.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/WebAddress.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString localized(const QString& key)
{
    return foundation::Bundle::main().localizedString(key, QStringLiteral("KSNewsletterSubscription")).value_or(key);
}

bool openInBrowser(const QUrl& address)
{
    return QDesktopServices::openUrl(address);
}

} // namespace

KSNewsletterSubscription::KSNewsletterSubscription(QObject* parent)
    : QObject(parent)
    , m_opener(openInBrowser)
{
}

KSNewsletterSubscription::~KSNewsletterSubscription()
{
    delete m_dialog.data();
}

bool KSNewsletterSubscription::hasAlreadySubscribedToNewsletter()
{
    return foundation::UserDefaults::standard().boolValue(subscribedKey);
}

QUrl KSNewsletterSubscription::pageAddress()
{
    const QUrl address(foundation::UserDefaults::standard().string(pageAddressKey).trimmed());
    return foundation::isWebAddress(address) ? address : QUrl();
}

void KSNewsletterSubscription::openAsSheet(QWidget* window)
{
    if (m_dialog)
        return;
    auto* dialog = new QDialog(window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(window ? Qt::WindowModal : Qt::ApplicationModal);
    dialog->setWindowTitle(localized(QStringLiteral("Title")));
    auto* layout = new QVBoxLayout(dialog);
    const QUrl address = pageAddress();
    auto* text = new QLabel(address.isEmpty() ? localized(QStringLiteral("NoPage")) : localized(QStringLiteral("Invitation")).arg(address.toString()),
                            dialog);
    text->setWordWrap(true);
    text->setObjectName(QStringLiteral("text"));
    layout->addWidget(text);
    auto* buttons = new QDialogButtonBox(dialog);
    if (!address.isEmpty()) {
        QPushButton* subscribeButton = buttons->addButton(localized(QStringLiteral("Subscribe")), QDialogButtonBox::AcceptRole);
        subscribeButton->setObjectName(QStringLiteral("subscribe"));
        connect(subscribeButton, &QPushButton::clicked, this, &KSNewsletterSubscription::subscribe);
    }
    QPushButton* closeButton = buttons->addButton(localized(QStringLiteral("NotNow")), QDialogButtonBox::RejectRole);
    closeButton->setObjectName(QStringLiteral("notNow"));
    connect(closeButton, &QPushButton::clicked, this, &KSNewsletterSubscription::notNow);
    connect(dialog, &QDialog::rejected, this, [this] { end(false); });
    layout->addWidget(buttons);
    m_dialog = dialog;
    dialog->open();
}

void KSNewsletterSubscription::subscribe()
{
    const QUrl address = pageAddress();
    const bool opened = !address.isEmpty() && m_opener(address);
    if (opened) {
        foundation::UserDefaults& defaults = foundation::UserDefaults::standard();
        defaults.setValue(subscribedKey, true);
        defaults.synchronize();
    }
    end(opened);
}

void KSNewsletterSubscription::notNow()
{
    end(false);
}

void KSNewsletterSubscription::end(bool subscribed)
{
    if (QDialog* dialog = m_dialog) {
        m_dialog = nullptr;
        dialog->disconnect(this);
        dialog->close();
    }
    if (m_delegate)
        m_delegate->newsletterSubscriptionDidEnd(*this, subscribed);
}
