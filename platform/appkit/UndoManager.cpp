#include "UndoManager.h"

#include "platform/foundation/PlatformLog.h"

#include <QTimer>

namespace appkit {

UndoManager::UndoManager(QObject* parent)
    : QObject(parent)
{
}

UndoManager::~UndoManager() = default;

void UndoManager::registerUndo(const void* target, Action action)
{
    if (m_disabled > 0 || !action)
        return;
    openAutomaticGroupIfNeeded();
    if (m_openGroups.isEmpty()) {
        qCWarning(foundation::lcPlatform, "undo registration without an open group is ignored");
        return;
    }
    if (!m_undoing && !m_redoing && !m_redoStack.isEmpty())
        m_redoStack.clear();
    m_openGroups.last().entries.append(Entry{target, std::move(action)});
    Q_EMIT changed();
}

void UndoManager::openAutomaticGroupIfNeeded()
{
    if (!m_openGroups.isEmpty() || !m_groupsByEvent)
        return;
    beginUndoGrouping();
    m_automaticGroupOpen = true;
    QTimer::singleShot(0, this, &UndoManager::closeAutomaticGroup);
}

void UndoManager::closeAutomaticGroup()
{
    if (m_automaticGroupOpen && m_openGroups.size() == 1)
        endUndoGrouping();
}

void UndoManager::beginUndoGrouping()
{
    m_openGroups.append(Group{});
}

void UndoManager::endUndoGrouping()
{
    if (m_openGroups.isEmpty()) {
        qCWarning(foundation::lcPlatform, "endUndoGrouping without a matching beginUndoGrouping");
        return;
    }
    Group group = m_openGroups.takeLast();
    if (!m_openGroups.isEmpty()) {
        // A nested group undoes inside its outer one.
        Group& outer = m_openGroups.last();
        outer.entries.append(group.entries);
        if (outer.actionName.isEmpty())
            outer.actionName = group.actionName;
        return;
    }
    m_automaticGroupOpen = false;
    if (group.entries.isEmpty())
        return;
    (m_undoing ? m_redoStack : m_undoStack).append(std::move(group));
    trim();
    Q_EMIT changed();
}

void UndoManager::undo()
{
    run(m_undoStack, m_undoing);
}

void UndoManager::redo()
{
    run(m_redoStack, m_redoing);
}

// Runs the last group of the stack backwards, recording what its actions register into a
// group of their own, which keeps the name of the group it reverses. The group of the current
// event closes first; groups opened by hand must be closed by their owner.
void UndoManager::run(QList<Group>& from, bool& flag)
{
    closeAutomaticGroup();
    if (!m_openGroups.isEmpty()) {
        qCWarning(foundation::lcPlatform, "undo or redo with %d open groups is ignored", int(m_openGroups.size()));
        return;
    }
    if (from.isEmpty())
        return;
    const Group group = from.takeLast();
    flag = true;
    beginUndoGrouping();
    for (auto entry = group.entries.crbegin(); entry != group.entries.crend(); ++entry)
        entry->action();
    if (m_openGroups.size() == 1 && m_openGroups.last().actionName.isEmpty())
        m_openGroups.last().actionName = group.actionName;
    while (!m_openGroups.isEmpty())
        endUndoGrouping();
    flag = false;
    Q_EMIT changed();
}

bool UndoManager::canUndo() const
{
    const bool openWork = m_automaticGroupOpen && !m_openGroups.isEmpty() && !m_openGroups.first().entries.isEmpty();
    return !m_undoStack.isEmpty() || openWork;
}

bool UndoManager::canRedo() const
{
    return !m_redoStack.isEmpty();
}

void UndoManager::setActionName(const QString& name)
{
    if (!m_openGroups.isEmpty())
        m_openGroups.first().actionName = name;
    else if (!m_undoStack.isEmpty())
        m_undoStack.last().actionName = name;
    else
        return;
    Q_EMIT changed();
}

QString UndoManager::topName(const QList<Group>& stack) const
{
    return stack.isEmpty() ? QString() : stack.last().actionName;
}

QString UndoManager::undoActionName() const
{
    if (m_automaticGroupOpen && !m_openGroups.isEmpty() && !m_openGroups.first().entries.isEmpty())
        return m_openGroups.first().actionName;
    return topName(m_undoStack);
}

QString UndoManager::redoActionName() const
{
    return topName(m_redoStack);
}

void UndoManager::setGroupsByEvent(bool groupsByEvent)
{
    m_groupsByEvent = groupsByEvent;
}

void UndoManager::disableUndoRegistration()
{
    ++m_disabled;
}

void UndoManager::enableUndoRegistration()
{
    if (m_disabled > 0)
        --m_disabled;
}

void UndoManager::setLevelsOfUndo(int levels)
{
    m_levelsOfUndo = std::max(0, levels);
    trim();
}

void UndoManager::trim()
{
    if (m_levelsOfUndo <= 0)
        return;
    while (m_undoStack.size() > m_levelsOfUndo)
        m_undoStack.removeFirst();
    while (m_redoStack.size() > m_levelsOfUndo)
        m_redoStack.removeFirst();
}

void UndoManager::removeAllActions()
{
    m_undoStack.clear();
    m_redoStack.clear();
    m_openGroups.clear();
    m_automaticGroupOpen = false;
    Q_EMIT changed();
}

void UndoManager::removeAllActionsWithTarget(const void* target)
{
    const auto strip = [target](QList<Group>& groups, bool dropEmpty) {
        for (Group& group : groups)
            erase_if(group.entries, [target](const Entry& e) { return e.target == target; });
        if (dropEmpty)
            erase_if(groups, [](const Group& g) { return g.entries.isEmpty(); });
    };
    strip(m_undoStack, true);
    strip(m_redoStack, true);
    strip(m_openGroups, false);
    Q_EMIT changed();
}

} // namespace appkit
