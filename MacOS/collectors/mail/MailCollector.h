#pragma once

#include "FoundMail.h"

#include "MacOS/collectors/addressbook/PersonsRegistration.h"
#include "MacOS/collectors/query/QueryCollector.h"

#include "platform/objectstore/FetchRequest.h"

#include <QHash>
#include <QStringList>

#include <memory>
#include <optional>

class ConfigurationNode;
class Day;
class MailElement;
class MailElementItem;
class MailQuery;

// The collector of the mail element: every message the user receives or sends is recorded in
// the mail element of the day it was written, with a copy of its file in the diary, and, while
// the persons element is part of the page, the people the user corresponds with join that
// day's persons. A message is recorded once, by its identifier; one that turns out to be junk
// is taken out again.
class MailCollector : public QueryCollector {
    Q_OBJECT
public:
    // Of the persons settings: whether mails add persons (on when unset).
    static inline const QString registerEmailContactsKey = QStringLiteral("RegisterEmailContacts");
    // Persons that mails add go after those the user placed.
    static constexpr qint64 personItemIndex = PersonsRegistration::personItemIndex;

    Q_INVOKABLE explicit MailCollector(QObject* parent = nullptr);
    ~MailCollector() override;

    void start() override;
    void stop() override;

    const QStringList& ownAddresses() const { return m_ownAddresses; }
    bool createsPersonItems() const { return m_persons.createsPersonItems(); }

protected:
    bool insertItems(const QVariantList& items, Diary& diary) override;

private:
    struct DayOfMail {
        Day* day = nullptr;
        MailElement* element = nullptr;
    };
    using DayCache = QHash<QDateTime, DayOfMail>;

    void mailConfigurationChanged(const QString& property);
    void cacheOwnAddresses();

    // Nothing when the store cannot answer.
    std::optional<MailElementItem*> existingItem(store::Context& context, const QString& messageId);
    void storeNewMail(const FoundMail& mail, const DayOfMail& dayOfMail, Diary& diary);
    void addPersons(MailElementItem* item, const FoundMail& mail, Day* day);

    std::unique_ptr<MailQuery> m_mailQuery;
    QStringList m_ownAddresses;
    bool m_observingOwnAddresses = false;
    std::optional<store::FetchRequest> m_fetchExistingItemRequest;
    PersonsRegistration m_persons{registerEmailContactsKey};
    QMetaObject::Connection m_mailObservation;
};
