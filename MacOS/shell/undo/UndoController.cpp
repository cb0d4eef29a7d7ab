#include "UndoController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Diary.h"
#include "Core/model/Element.h"
#include "Core/store/ContextAdditions.h"
#include "platform/appkit/UndoManager.h"

void UndoControllerDelegate::deleteWebsiteProgress(UndoController&, float) {}
void UndoControllerDelegate::deleteEmailProgress(UndoController&, float) {}

UndoController::UndoController(QObject* parent)
    : QObject(parent)
    , m_manager(new appkit::UndoManager(this))
{
}

UndoController::~UndoController() = default;

UndoController* UndoController::ofDay(const Day* day)
{
    return day && day->diary() ? qobject_cast<UndoController*>(day->diary()->undoController()) : nullptr;
}

// A step that fails must not escape into the manager, which would stay in the middle of an
// undo for good.
void UndoController::registerUndo(Step step)
{
    if (!m_manager || !step)
        return;
    QPointer<UndoController> self(this);
    m_manager->registerUndo(this, [self, step = std::move(step)] {
        if (!self)
            return;
        try {
            step(*self);
        } catch (const foundation::Exception& exception) {
            self->error(QStringLiteral("undo step failed: %@"), exception);
        }
    });
}

void UndoController::registerUndo(const QString& actionName, Step step)
{
    if (!m_manager)
        return;
    registerUndo(std::move(step));
    m_manager->setActionName(actionName);
}

// A deletion is registered under the action's name; the restoring that undoes it registers the
// deletion again without one, and the manager carries the name over.
void UndoController::registerDeletionUndo(bool deleting, const QString& actionNameKey, const QString& table, Step opposite)
{
    if (deleting)
        registerUndo(LocalizationAdditions::localizedStringForKey(actionNameKey, table), std::move(opposite));
    else
        registerUndo(std::move(opposite));
}

// The manager may be running one of this controller's steps: it goes when that is over.
void UndoController::dispose()
{
    appkit::UndoManager* manager = m_manager;
    m_manager = nullptr;
    if (manager)
        manager->deleteLater();
}

store::Context& UndoController::context() const
{
    if (!m_diary || !m_diary->managedObjectContext())
        throwError(QStringLiteral("no diary is loaded"));
    return *m_diary->managedObjectContext();
}

bool UndoController::savePendingChanges(const QString& failure)
{
    if (ContextAdditions::save(context()))
        return true;
    error(failure);
    return false;
}

Element* UndoController::elementAtDate(const QDateTime& date, const store::EntityClass& kind, Day::Creation creation)
{
    context();
    Day* day = m_diary->dayWithDate(date, creation == Day::Creation::CreateIfMissing);
    return day ? day->elementOfClass(kind, creation) : nullptr;
}

store::ManagedObject* UndoController::itemInElement(const store::EntityClass& kind, const QString& key, const QString& value, Element* element)
{
    if (!element)
        return nullptr;
    return ContextAdditions::fetchObject(context(), kind, store::Predicate::withFormat(QStringLiteral("%K=%@ AND element=%@"), key, value, element));
}

QDateTime UndoController::dayDateOf(const store::ManagedObject* item)
{
    const store::ManagedObject* element = item->toOne(QStringLiteral("element"));
    const store::ManagedObject* day = element ? element->toOne(QStringLiteral("day")) : nullptr;
    return day ? day->value(QStringLiteral("date")).toDateTime() : QDateTime();
}
