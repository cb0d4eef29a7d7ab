#pragma once

#include "platform/appkit/ArrayController.h"
#include "platform/objectstore/Observation.h"
#include "platform/objectstore/Predicate.h"

#include <QObject>
#include <QStringList>

#include <vector>

namespace store {
class ManagedObject;
}

// The objects of one to-many relationship of the diary (its diagrams, searches or bookmarks),
// filtered and sorted by their "index". It follows the relationship, and rearranges itself
// when a value it sorts or filters by changes, unless told to wait while the objects are
// renumbered.
class SidebarObjectList : public QObject {
    Q_OBJECT
public:
    static inline const QString indexKey = QStringLiteral("index");

    // The keys are those whose change rearranges the list: the sort key and the filter's keys.
    SidebarObjectList(store::ManagedObject* diary, const QString& relationship, const store::Predicate& filter, const QStringList& arrangingKeys,
                      QObject* parent = nullptr);
    ~SidebarObjectList() override;

    QList<store::ManagedObject*> arrangedObjects() const;
    QList<store::SortDescriptor> sortDescriptors() const { return m_controller.sortDescriptors(); }

    bool automaticallyRearrangesObjects() const { return m_automaticallyRearranges; }
    // Switching it on again arranges the objects once.
    void setAutomaticallyRearrangesObjects(bool rearranges);

    // Stops following the diary and empties the list.
    void unbind();

Q_SIGNALS:
    void arrangedObjectsChanged();

private:
    void contentChanged();
    void objectValueChanged();

    appkit::ArrayController m_controller;
    store::ManagedObject* m_diary;
    QString m_relationship;
    QStringList m_arrangingKeys;
    store::Observation m_relationshipObservation;
    std::vector<store::Observation> m_objectObservations;
    bool m_automaticallyRearranges = true;
};
