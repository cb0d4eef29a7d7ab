#include "SidebarObjectList.h"

#include "platform/objectstore/ManagedObject.h"

SidebarObjectList::SidebarObjectList(store::ManagedObject* diary, const QString& relationship, const store::Predicate& filter,
                                     const QStringList& arrangingKeys, QObject* parent)
    : QObject(parent)
    , m_diary(diary)
    , m_relationship(relationship)
    , m_arrangingKeys(arrangingKeys)
{
    m_controller.setAvoidsEmptySelection(false);
    m_controller.setSelectsInsertedObjects(false);
    m_controller.setFilterPredicate(filter);
    m_controller.setSortDescriptors({{indexKey, true}});
    connect(&m_controller, &appkit::ArrayController::arrangedObjectsChanged, this, &SidebarObjectList::arrangedObjectsChanged);
    if (m_diary) {
        m_relationshipObservation = m_diary->observe(m_relationship, [this](const store::Change&) { contentChanged(); });
        contentChanged();
    }
}

SidebarObjectList::~SidebarObjectList() = default;

QList<store::ManagedObject*> SidebarObjectList::arrangedObjects() const
{
    QList<store::ManagedObject*> objects;
    for (const QVariant& object : m_controller.arrangedObjects())
        objects.append(object.value<store::ManagedObject*>());
    return objects;
}

void SidebarObjectList::setAutomaticallyRearrangesObjects(bool rearranges)
{
    const bool switchedOn = rearranges && !m_automaticallyRearranges;
    m_automaticallyRearranges = rearranges;
    if (switchedOn)
        m_controller.rearrangeObjects();
}

void SidebarObjectList::unbind()
{
    m_relationshipObservation.cancel();
    m_objectObservations.clear();
    m_diary = nullptr;
    m_controller.setContent({});
}

void SidebarObjectList::contentChanged()
{
    m_objectObservations.clear();
    QVariantList content;
    for (store::ManagedObject* object : m_diary->toMany(m_relationship)) {
        content.append(QVariant::fromValue(object));
        for (const QString& key : m_arrangingKeys)
            m_objectObservations.push_back(object->observe(key, [this](const store::Change&) { objectValueChanged(); }));
    }
    m_controller.setContent(content);
}

void SidebarObjectList::objectValueChanged()
{
    if (m_automaticallyRearranges)
        m_controller.rearrangeObjects();
}
