// The contains evaluators of the kinds kept in full-text indexes: text entries, mails, web
// pages, news, chats and calendar events.
#include "SearchEngine.h"

#include "DayPaths.h"
#include "FetchParts.h"

#include "MacOS/search/index/FullTextIndex.h"

#include "Core/model/CalendarElement.h"
#include "Core/model/ChatElement.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/MailElement.h"
#include "Core/model/NewsElement.h"
#include "Core/model/TextElement.h"
#include "Core/model/WebsitesElement.h"

struct SearchEngine::FullTextContainsKind {
    IndexedKindID index;
    const store::EntityClass& (*elementClass)();
    // The element's collection of document holders; empty: the element holds its own document.
    QString holdersKey;
    // Each member of the collection holds its document in this to-one (mails: their file).
    QString holderKey;
    QString highlightKey;
    QString unsupportedMessage;
    QString invalidValueMessage;
    QString fetchFailureMessage;
};

static const SearchEngine::FullTextContainsKind& fullTextKind(IndexedKindID id);

QString SearchEngine::checkedContainsText(const store::Predicate& predicate, const QString& unsupportedMessage,
                                          const QString& invalidValueMessage) const
{
    const store::Expression& right = predicate.rightExpression();
    if (right.kind() != store::Expression::Kind::Constant)
        throwError(unsupportedMessage, predicate.predicateFormat());
    if (right.constantValue().metaType().id() != QMetaType::QString)
        throwError(invalidValueMessage, right.constantValue());
    return right.constantValue().toString();
}

DayIDs SearchEngine::fetchFullTextContains(const FullTextContainsKind& kind, Diary* diary, const store::Predicate& predicate)
{
    const QString text = checkedContainsText(predicate, kind.unsupportedMessage, kind.invalidValueMessage);
    if (text.isEmpty())
        return {};
    const QList<qint32> documents = index(kind.index)->queryDocumentIds(text);
    const IndexedKind& indexedKind = IndexedKinds::kind(kind.index);
    DayIDs days;
    for (qsizetype first = 0; first < documents.size(); first += valuesPerFetch) {
        QVariantList numbers;
        for (const qint32 document : documents.mid(first, valuesPerFetch))
            numbers.append(qint64(document));
        try {
            // Every day of the store belongs to the one diary of the store.
            days.unite(DayPaths::idsAlongPath(*diary->managedObjectContext(), indexedKind.entityClass(),
                                              store::Predicate::withFormat(QStringLiteral("searchIndexID IN %@"), numbers), indexedKind.dayPath));
        } catch (const foundation::Exception&) {
            throwError(kind.fetchFailureMessage);
        }
    }
    return days;
}

SearchHighlight::List SearchEngine::highlightsForFullTextContains(const FullTextContainsKind& kind, Day* day, const QString& text)
{
    SearchHighlight::List highlights;
    if (text.isEmpty())
        return highlights;
    FullTextIndex* fullTextIndex = index(kind.index);
    const store::EntityClass& elementClass = kind.elementClass();
    for (Element* element : day->elements()) {
        if (&element->entityClass() != &elementClass)
            continue;
        QList<store::ManagedObject*> holders;
        if (kind.holdersKey.isEmpty()) {
            holders.append(element);
        } else {
            for (store::ManagedObject* member : element->toMany(kind.holdersKey)) {
                store::ManagedObject* holder = kind.holderKey.isEmpty() ? member : member->toOne(kind.holderKey);
                if (holder)
                    holders.append(holder);
            }
        }
        for (store::ManagedObject* holder : std::as_const(holders)) {
            const std::optional<qint64> documentID = IndexedKinds::searchIndexID(*holder);
            if (!documentID)
                continue;
            const std::optional<QStringList> terms = fullTextIndex->matchingTermsOfDocument(qint32(*documentID), text);
            if (!terms) {
                // A document missing while the index is rebuilt comes back by itself.
                if (!fullTextIndex->isRebuilding() && !fullTextIndex->needsRebuild()) {
                    IndexedKinds::setSearchIndexID(*holder, std::nullopt);
                    IndexedKinds::setUpdateIndexRequired(*holder, true);
                }
                continue;
            }
            if (kind.holdersKey.isEmpty()) {
                for (const QString& term : *terms)
                    highlights.append(SearchHighlight::make(element, {{kind.highlightKey, term}}));
            } else if (!terms->isEmpty()) {
                highlights.append(SearchHighlight::make(element, {{kind.highlightKey, QVariant::fromValue(holder)}}));
            }
        }
    }
    return highlights;
}

static const SearchEngine::FullTextContainsKind& fullTextKind(IndexedKindID id)
{
    static const std::array<SearchEngine::FullTextContainsKind, 6> kinds{{
        {IndexedKindID::Text, &TextElement::staticEntityClass, {}, {}, SearchHighlight::termKey,
         QStringLiteral("fetchByTextContains: unsupported predicate: '%@'"), QStringLiteral("fetchByTextContains: invalid value '%@'"),
         QStringLiteral("unable to fetch text elements")},
        {IndexedKindID::Mail, &MailElement::staticEntityClass, QStringLiteral("items"), QStringLiteral("file"), SearchHighlight::fileKey,
         QStringLiteral("fetchByEmailsContains: unsupported predicate: '%@'"), QStringLiteral("fetchByEmailsContains: invalid value '%@'"),
         QStringLiteral("unable to fetch mail files")},
        {IndexedKindID::Website, &WebsitesElement::staticEntityClass, QStringLiteral("items"), {}, SearchHighlight::itemKey,
         QStringLiteral("fetchByWebsitesContains: unsupported predicate: '%@'"), QStringLiteral("fetchByWebsitesContains: invalid value '%@'"),
         QStringLiteral("unable to fetch website items files")},
        {IndexedKindID::News, &NewsElement::staticEntityClass, QStringLiteral("items"), {}, SearchHighlight::itemKey,
         QStringLiteral("fetchByNewsContains: unsupported predicate: '%@'"), QStringLiteral("fetchByNewsContains: invalid value '%@'"),
         QStringLiteral("unable to fetch news items files")},
        {IndexedKindID::Chat, &ChatElement::staticEntityClass, QStringLiteral("items"), {}, SearchHighlight::itemKey,
         QStringLiteral("fetchInDiary:ByChatsContains:: unsupported predicate: '%@'"),
         QStringLiteral("fetchInDiary:ByChatsContains: invalid value '%@'"), QStringLiteral("unable to fetch chat items files")},
        {IndexedKindID::Calendar, &CalendarElement::staticEntityClass, QStringLiteral("events"), {}, SearchHighlight::eventKey,
         QStringLiteral("fetchCalendarEventsInDiary: unsupported predicate: '%@'"), QStringLiteral("fetchCalendarEventsInDiary: invalid value '%@'"),
         QStringLiteral("unable to fetch calendar events")},
    }};
    return kinds[size_t(id)];
}

DayIDs SearchEngine::fetchInDiaryByTextContains(Diary* diary, const store::Predicate& predicate)
{
    return fetchFullTextContains(fullTextKind(IndexedKindID::Text), diary, predicate);
}

SearchHighlight::List SearchEngine::highlightsForTextOfDay(Day* day, const QString& text)
{
    return highlightsForFullTextContains(fullTextKind(IndexedKindID::Text), day, text);
}

DayIDs SearchEngine::fetchInDiaryByEmailsContains(Diary* diary, const store::Predicate& predicate)
{
    return fetchFullTextContains(fullTextKind(IndexedKindID::Mail), diary, predicate);
}

SearchHighlight::List SearchEngine::highlightsForMailsOfDay(Day* day, const QString& text)
{
    return highlightsForFullTextContains(fullTextKind(IndexedKindID::Mail), day, text);
}

DayIDs SearchEngine::fetchInDiaryByWebsitesContains(Diary* diary, const store::Predicate& predicate)
{
    return fetchFullTextContains(fullTextKind(IndexedKindID::Website), diary, predicate);
}

SearchHighlight::List SearchEngine::highlightsForWebsitesOfDay(Day* day, const QString& text)
{
    return highlightsForFullTextContains(fullTextKind(IndexedKindID::Website), day, text);
}

DayIDs SearchEngine::fetchInDiaryByNewsContains(Diary* diary, const store::Predicate& predicate)
{
    return fetchFullTextContains(fullTextKind(IndexedKindID::News), diary, predicate);
}

SearchHighlight::List SearchEngine::highlightsForNewsOfDay(Day* day, const QString& text)
{
    return highlightsForFullTextContains(fullTextKind(IndexedKindID::News), day, text);
}

DayIDs SearchEngine::fetchInDiaryByChatsContains(Diary* diary, const store::Predicate& predicate)
{
    return fetchFullTextContains(fullTextKind(IndexedKindID::Chat), diary, predicate);
}

SearchHighlight::List SearchEngine::highlightsForChatsOfDay(Day* day, const QString& text)
{
    return highlightsForFullTextContains(fullTextKind(IndexedKindID::Chat), day, text);
}

DayIDs SearchEngine::fetchCalendarEventsInDiary(Diary* diary, const store::Predicate& predicate)
{
    return fetchFullTextContains(fullTextKind(IndexedKindID::Calendar), diary, predicate);
}

SearchHighlight::List SearchEngine::highlightsForCalendarEventsOfDay(Day* day, const QString& text)
{
    return highlightsForFullTextContains(fullTextKind(IndexedKindID::Calendar), day, text);
}
