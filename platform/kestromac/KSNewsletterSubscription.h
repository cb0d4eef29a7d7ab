#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QDialog>
class QWidget;
class KSNewsletterSubscription;

class KSNewsletterSubscriptionDelegate {
public:
    virtual ~KSNewsletterSubscriptionDelegate() = default;
    // The window closed; `subscribed` tells whether the user went on to subscribe.
    virtual void newsletterSubscriptionDidEnd(KSNewsletterSubscription& subscription, bool subscribed) = 0;
};

// The window that invites the user to the maker's newsletter. Subscribing happens on the
// newsletter's web page, whose address is the standard default "KSNewsletterSubscriptionURL"
// (empty unless set); the window opens that page in the web browser and remembers that the
// user did. Nothing is sent from here.
class KSNewsletterSubscription : public QObject {
    Q_OBJECT
public:
    static inline const QString pageAddressKey = QStringLiteral("KSNewsletterSubscriptionURL");
    static inline const QString subscribedKey = QStringLiteral("KSNewsletterSubscribed");

    explicit KSNewsletterSubscription(QObject* parent = nullptr);
    ~KSNewsletterSubscription() override;

    static bool hasAlreadySubscribedToNewsletter();
    static QUrl pageAddress();

    KSNewsletterSubscriptionDelegate* delegate() const { return m_delegate; }
    void setDelegate(KSNewsletterSubscriptionDelegate* delegate) { m_delegate = delegate; }

    // Shows the invitation as a sheet on the window (a window of its own without one).
    void openAsSheet(QWidget* window);
    QDialog* dialog() const { return m_dialog; }

    // What the window's buttons do: open the page and remember it, or just close.
    void subscribe();
    void notNow();

    // Opens a web address in the browser; a stand-in for tests.
    using Opener = bool (*)(const QUrl& address);
    void setOpener(Opener opener) { m_opener = opener; }

private:
    void end(bool subscribed);

    KSNewsletterSubscriptionDelegate* m_delegate = nullptr;
    QPointer<QDialog> m_dialog;
    Opener m_opener;
};
