#include "IndexedKinds.h"

#include "Core/model/CalendarElementEvent.h"
#include "Core/model/ChatElementItem.h"
#include "Core/model/Day.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/MailFile.h"
#include "Core/model/NewsElementItem.h"
#include "Core/model/TextElement.h"
#include "Core/model/WebsitesDomain.h"
#include "Core/model/WebsitesElementItem.h"
#include "MacOS/collectors/mail/MailParser.h"

namespace {

const QString searchIndexIDKey = QStringLiteral("searchIndexID");

// " part" for each part that is there.
QString joinedParts(std::initializer_list<QString> parts)
{
    QString text;
    for (const QString& part : parts) {
        if (!part.isNull())
            text += QLatin1Char(' ') + part;
    }
    return text;
}

std::optional<QString> nonEmpty(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

std::optional<QString> textDocument(store::ManagedObject& object)
{
    return nonEmpty(static_cast<TextElement&>(object).text().string());
}

std::optional<QString> mailDocument(store::ManagedObject& object)
{
    auto& file = static_cast<MailFile&>(object);
    QString text(QLatin1String(""));
    const QByteArray data = file.readData();
    if (!data.isNull()) {
        if (const std::optional<QByteArray> message = MailParser::parseEmailDataFromSpotlightData(data)) {
            if (const std::optional<QString> plain = MailParser::parsePlainTextOfEmail(*message))
                text = *plain;
        }
    }
    if (const auto* item = dynamic_cast<const MailElementItem*>(file.item()))
        text += joinedParts({item->subject(), item->from(), item->to()});
    return text;
}

std::optional<QString> websiteDocument(store::ManagedObject& object)
{
    const auto& item = static_cast<const WebsitesElementItem&>(object);
    const WebsitesDomain* domain = item.domain();
    return nonEmpty(joinedParts({domain ? domain->name() : QString(), item.title(), item.url()}));
}

std::optional<QString> newsDocument(store::ManagedObject& object)
{
    return nonEmpty(joinedParts({static_cast<const NewsElementItem&>(object).title()}));
}

std::optional<QString> chatDocument(store::ManagedObject& object)
{
    const auto& item = static_cast<const ChatElementItem&>(object);
    return nonEmpty(joinedParts({item.partner(), item.partnerID()}));
}

std::optional<QString> calendarDocument(store::ManagedObject& object)
{
    // An empty title is still a title.
    const QString title = static_cast<const CalendarElementEvent&>(object).title();
    if (title.isNull())
        return std::nullopt;
    return title;
}

} // namespace

namespace IndexedKinds {

const std::array<IndexedKind, 6>& all()
{
    static const std::array<IndexedKind, 6> kinds{{
        {IndexedKindID::Text, QStringLiteral("textindex"), &TextElement::staticEntityClass, QStringLiteral("day"), &textDocument, true, false},
        {IndexedKindID::Mail, QStringLiteral("mailindex"), &MailFile::staticEntityClass, QStringLiteral("item.element.day"), &mailDocument, false,
         true},
        {IndexedKindID::Website, QStringLiteral("websiteindex"), &WebsitesElementItem::staticEntityClass, QStringLiteral("element.day"),
         &websiteDocument, false, false},
        {IndexedKindID::News, QStringLiteral("newsindex"), &NewsElementItem::staticEntityClass, QStringLiteral("element.day"), &newsDocument, true,
         false},
        {IndexedKindID::Chat, QStringLiteral("chatindex"), &ChatElementItem::staticEntityClass, QStringLiteral("element.day"), &chatDocument, false,
         false},
        {IndexedKindID::Calendar, QStringLiteral("calendarindex"), &CalendarElementEvent::staticEntityClass, QStringLiteral("element.day"),
         &calendarDocument, true, false},
    }};
    return kinds;
}

const IndexedKind& kind(IndexedKindID id)
{
    return all()[size_t(id)];
}

const IndexedKind* kindOf(const store::ManagedObject& object)
{
    const store::EntityClass& objectClass = object.entityClass();
    for (const IndexedKind& kind : all()) {
        if (&objectClass == &kind.entityClass())
            return &kind;
    }
    return nullptr;
}

Day* dayOf(const IndexedKind& kind, const store::ManagedObject& object)
{
    return dynamic_cast<Day*>(object.valueForKeyPath(kind.dayPath).value<store::ManagedObject*>());
}

std::optional<qint64> searchIndexID(const store::ManagedObject& object)
{
    const QVariant value = object.value(searchIndexIDKey);
    if (store::predicates::isNil(value))
        return std::nullopt;
    return value.toLongLong();
}

void setSearchIndexID(store::ManagedObject& object, std::optional<qint64> documentID)
{
    object.setValue(searchIndexIDKey, documentID ? QVariant(*documentID) : QVariant());
}

namespace {

IndexedObject* indexed(const store::ManagedObject& object)
{
    return dynamic_cast<IndexedObject*>(const_cast<store::ManagedObject*>(&object));
}

} // namespace

bool updateIndexRequired(const store::ManagedObject& object)
{
    const IndexedObject* flagged = indexed(object);
    return flagged && flagged->updateIndexRequired();
}

void setUpdateIndexRequired(store::ManagedObject& object, bool required)
{
    if (IndexedObject* flagged = indexed(object))
        flagged->setUpdateIndexRequired(required);
}

} // namespace IndexedKinds
