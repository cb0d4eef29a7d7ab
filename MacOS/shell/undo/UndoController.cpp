#include "UndoController.h"

#include "platform/appkit/UndoManager.h"

UndoController::UndoController(QObject* parent)
    : QObject(parent)
    , m_manager(new appkit::UndoManager(this))
{
}

UndoController::~UndoController() = default;

void UndoController::registerUndo(Step step)
{
    if (!m_manager || !step)
        return;
    QPointer<UndoController> self(this);
    m_manager->registerUndo(this, [self, step = std::move(step)] {
        if (self)
            step(*self);
    });
}

void UndoController::registerUndo(const QString& actionName, Step step)
{
    if (!m_manager)
        return;
    registerUndo(std::move(step));
    m_manager->setActionName(actionName);
}

// The manager may be running one of this controller's steps: it goes when that is over.
void UndoController::dispose()
{
    appkit::UndoManager* manager = m_manager;
    m_manager = nullptr;
    if (manager)
        manager->deleteLater();
}
