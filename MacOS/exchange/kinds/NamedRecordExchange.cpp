#include "NamedRecordExchange.h"

#include "ContentLookup.h"
#include "ContentNode.h"

#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/NamedRecord.h"
#include "Core/model/Person.h"
#include "Core/model/PersonsElement.h"
#include "Core/model/PersonsElementItem.h"
#include "Core/model/Place.h"
#include "Core/model/PlaceElement.h"
#include "Core/model/PlaceElementItem.h"
#include "Core/model/Topic.h"
#include "Core/model/TopicElement.h"
#include "Core/model/TopicElementItem.h"
#include "platform/objectstore/Context.h"

namespace {

inline const QString elementKey = QStringLiteral("element");
inline const QString itemsKey = QStringLiteral("items");
inline const QString nameKey = QStringLiteral("name");
inline const QString indexKey = QStringLiteral("index");
inline const QString typeKey = QStringLiteral("type");

QString missing(const QString& name)
{
    return ContentNodes::missingAttribute(name, false);
}

} // namespace

const NamedRecordKind& NamedRecordKind::persons()
{
    static const NamedRecordKind kind{&PersonsElement::staticEntityClass(),
                                      &PersonsElementItem::staticEntityClass(),
                                      &Person::staticEntityClass(),
                                      QStringLiteral("person"),
                                      QStringLiteral("Persons"),
                                      QStringLiteral("Person"),
                                      false,
                                      QStringLiteral("Unable to fetch for existing persons.")};
    return kind;
}

const NamedRecordKind& NamedRecordKind::places()
{
    static const NamedRecordKind kind{&PlaceElement::staticEntityClass(),
                                      &PlaceElementItem::staticEntityClass(),
                                      &Place::staticEntityClass(),
                                      QStringLiteral("place"),
                                      QStringLiteral("Places"),
                                      QStringLiteral("Place"),
                                      false,
                                      QStringLiteral("Unable to fetch for existing places.")};
    return kind;
}

const NamedRecordKind& NamedRecordKind::topics()
{
    static const NamedRecordKind kind{&TopicElement::staticEntityClass(),
                                      &TopicElementItem::staticEntityClass(),
                                      &Topic::staticEntityClass(),
                                      QStringLiteral("topic"),
                                      QStringLiteral("Topics"),
                                      QStringLiteral("Topic"),
                                      true,
                                      QStringLiteral("Unable to fetch for existing topics.")};
    return kind;
}

bool NamedRecordExporter::exportElement(Element* element, xml::Element node, QList<ExporterFile>&, foundation::Error*)
{
    xml::Element container = node.appendChild(m_kind.containerName);
    const QList<store::ManagedObject*> items = element->toMany(itemsKey);
    QList<store::ManagedObject*> records;
    for (store::ManagedObject* item : items)
        records.append(item->toOne(m_kind.recordKey));
    loadFaults(records);
    keepForTheRun(records);
    for (store::ManagedObject* item : items) {
        xml::Element itemNode = container.appendChild(m_kind.nodeName);
        auto* record = dynamic_cast<NamedRecord*>(item->toOne(m_kind.recordKey));
        itemNode.setAttribute(nameKey, record ? record->name() : QString());
        if (m_kind.hasType)
            itemNode.setAttribute(typeKey, ContentNodeWriter::integer(item->value(typeKey).toLongLong()));
        const QVariant index = item->value(indexKey);
        itemNode.setAttribute(indexKey, ContentNodeWriter::integer(index.isValid() ? std::optional<qint64>(index.toLongLong()) : std::nullopt));
    }
    return true;
}

bool NamedRecordImporter::importElement(const xml::Element& node, Day* day, const ImporterFiles&, foundation::Error* error)
{
    const QList<xml::Element> containers = node.children(m_kind.containerName);
    if (containers.isEmpty())
        return true;
    Element* element = day->elementOfClass(*m_kind.elementClass);
    store::Context* context = element->managedObjectContext();
    QString failure;
    const std::optional<QList<xml::Element>> itemNodes = ContentNodes::itemNodes(containers, m_kind.nodeName, &failure);
    if (!itemNodes)
        return failWith(error, failure);
    QStringList names;
    for (const xml::Element& itemNode : *itemNodes)
        names.append(itemNode.attribute(nameKey).value_or(QString()));
    names.removeDuplicates();
    // Names are the diary's own: a store never lends one diary's records to another.
    foundation::Error fetchError;
    std::optional<QHash<QString, store::ManagedObject*>> records =
        ContentLookup::byName(context, *m_kind.recordClass, diary(), nameKey, names, &fetchError);
    if (!records)
        return failWith(error, m_kind.recordFetchFailure, fetchError);
    ContentLookup::ItemsByKey<store::ManagedObject, store::ManagedObject*> localItems(
        element->toMany(itemsKey), [&](store::ManagedObject* item) { return item->toOne(m_kind.recordKey); });
    for (const xml::Element& itemNode : *itemNodes) {
        ContentNodeReader reader(itemNode);
        const QString name = reader.text(nameKey, missing(nameKey));
        const std::optional<qint64> index = reader.lenientInteger(indexKey, missing(indexKey));
        const std::optional<qint64> type = m_kind.hasType ? reader.lenientInteger(typeKey, missing(typeKey)) : std::nullopt;
        if (reader.failed())
            return failWith(error, reader.failure());

        store::ManagedObject* record = records->value(name);
        if (record) {
            if (localItems.find(record))
                continue;
        } else {
            auto* created = static_cast<NamedRecord*>(context->insertNewObject(m_kind.recordClass->name()));
            created->setName(name);
            created->setDiary(diary());
            record = created;
            records->insert(name, record);
        }
        store::ManagedObject* item = context->insertNewObject(m_kind.itemClass->name());
        item->setValue(indexKey, index ? QVariant(*index) : QVariant());
        if (m_kind.hasType)
            item->setValue(typeKey, type.value_or(0));
        item->setToOne(m_kind.recordKey, record);
        item->setToOne(elementKey, element);
        localItems.add(record, item);
    }
    return true;
}
