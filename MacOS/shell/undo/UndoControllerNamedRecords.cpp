#include "UndoController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Diary.h"
#include "Core/model/PersonsElement.h"
#include "Core/model/PersonsElementItem.h"
#include "Core/model/TopicElement.h"
#include "Core/model/TopicElementItem.h"
#include "platform/objectstore/Context.h"
#include "platform/foundation/StringFormat.h"

// The topics and the persons of a day work alike: names added to and removed from the day's
// element of the kind, the undo step naming the action from the kind's strings table.

namespace {

struct NameKindTraits {
    const store::EntityClass& elementClass;
    QString table;
    QString addingKey;
    QString removingKey;
};

const NameKindTraits& traitsOf(bool persons)
{
    static const NameKindTraits topics{TopicElement::staticEntityClass(), QStringLiteral("TopicUndoController"), QStringLiteral("AddingUndoTitle"),
                                       QStringLiteral("RemovingUndoTitle")};
    static const NameKindTraits personsTraits{PersonsElement::staticEntityClass(), QStringLiteral("PersonsUndoController"),
                                              QStringLiteral("AddingPersons"), QStringLiteral("RemovingPersons")};
    return persons ? personsTraits : topics;
}

} // namespace

store::ManagedObject* UndoController::addNameAtDate(NameKind kind, const QString& name, const QDateTime& date)
{
    auto* element = dynamic_cast<NamedRecordElement*>(elementAtDate(date, traitsOf(kind == NameKind::Persons).elementClass, Day::Creation::CreateIfMissing));
    return element ? element->addRecordNamed(name) : nullptr;
}

void UndoController::removeNameAtDate(NameKind kind, const QString& name, const QDateTime& date)
{
    if (auto* element = dynamic_cast<NamedRecordElement*>(elementAtDate(date, traitsOf(kind == NameKind::Persons).elementClass, Day::Creation::OnlyIfExists)))
        element->removeRecordNamed(name);
}

void UndoController::registerNameChanges(NameKind kind, const QStringList& added, const QStringList& removed, const QDateTime& date)
{
    const NameKindTraits& texts = traitsOf(kind == NameKind::Persons);
    QString actionName;
    if (!added.isEmpty())
        actionName = foundation::format(LocalizationAdditions::localizedStringForKey(texts.addingKey, texts.table), added.size());
    if (!removed.isEmpty()) {
        if (!actionName.isEmpty())
            actionName += QStringLiteral(", ");
        actionName += foundation::format(LocalizationAdditions::localizedStringForKey(texts.removingKey, texts.table), removed.size());
    }
    registerUndo(actionName, [kind, added, removed, date](UndoController& controller) { controller.undoNameChanges(kind, added, removed, date); });
}

void UndoController::undoNameChanges(NameKind kind, const QStringList& added, const QStringList& removed, const QDateTime& date)
{
    for (const QString& name : added)
        removeNameAtDate(kind, name, date);
    for (const QString& name : removed)
        addNameAtDate(kind, name, date);
    context().processPendingChanges();
    registerUndo([kind, added, removed, date](UndoController& controller) { controller.redoNameChanges(kind, added, removed, date); });
}

void UndoController::redoNameChanges(NameKind kind, const QStringList& added, const QStringList& removed, const QDateTime& date)
{
    for (const QString& name : added)
        addNameAtDate(kind, name, date);
    for (const QString& name : removed)
        removeNameAtDate(kind, name, date);
    context().processPendingChanges();
    registerNameChanges(kind, added, removed, date);
}

TopicElementItem* UndoController::addTopicToElement(const QString& name, TopicElement* element)
{
    return dynamic_cast<TopicElementItem*>(element->addRecordNamed(name));
}

TopicElementItem* UndoController::addTopicAtDate(const QString& name, const QDateTime& date)
{
    return dynamic_cast<TopicElementItem*>(addNameAtDate(NameKind::Topics, name, date));
}

void UndoController::removeTopicFromElement(const QString& name, TopicElement* element)
{
    element->removeRecordNamed(name);
}

void UndoController::removeTopicAtDate(const QString& name, const QDateTime& date)
{
    removeNameAtDate(NameKind::Topics, name, date);
}

void UndoController::registerAddedTopics(const QStringList& added, const QStringList& removed, const QDateTime& date)
{
    registerNameChanges(NameKind::Topics, added, removed, date);
}

void UndoController::undoAddedTopics(const QStringList& added, const QStringList& removed, const QDateTime& date)
{
    undoNameChanges(NameKind::Topics, added, removed, date);
}

void UndoController::redoAddedTopics(const QStringList& added, const QStringList& removed, const QDateTime& date)
{
    redoNameChanges(NameKind::Topics, added, removed, date);
}

PersonsElementItem* UndoController::addPersonToElement(const QString& name, PersonsElement* element)
{
    return dynamic_cast<PersonsElementItem*>(element->addRecordNamed(name));
}

PersonsElementItem* UndoController::addPersonAtDate(const QString& name, const QDateTime& date)
{
    return dynamic_cast<PersonsElementItem*>(addNameAtDate(NameKind::Persons, name, date));
}

void UndoController::removePersonFromElement(const QString& name, PersonsElement* element)
{
    element->removeRecordNamed(name);
}

void UndoController::removePersonAtDate(const QString& name, const QDateTime& date)
{
    removeNameAtDate(NameKind::Persons, name, date);
}

void UndoController::registerAddedPersons(const QStringList& added, const QStringList& removed, const QDateTime& date)
{
    registerNameChanges(NameKind::Persons, added, removed, date);
}

void UndoController::undoAddedPersons(const QStringList& added, const QStringList& removed, const QDateTime& date)
{
    undoNameChanges(NameKind::Persons, added, removed, date);
}

void UndoController::redoAddedPersons(const QStringList& added, const QStringList& removed, const QDateTime& date)
{
    redoNameChanges(NameKind::Persons, added, removed, date);
}
