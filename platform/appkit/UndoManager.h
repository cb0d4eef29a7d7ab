#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

namespace appkit {

// Records how to undo what was just done, in groups that undo as one step. Actions are
// registered after the change is made. A registration made while undoing goes to the redo
// stack, one made while redoing goes to the undo stack, and any other registration forgets
// what could be redone. With grouping by event (the default) every registration made in one
// turn of the event loop falls into one group that closes when the turn ends.
class UndoManager : public QObject {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    explicit UndoManager(QObject* parent = nullptr);
    ~UndoManager() override;

    // The target names the object the action works on, so that its actions can be removed.
    void registerUndo(const void* target, Action action);

    void undo();
    void redo();
    bool canUndo() const;
    bool canRedo() const;
    bool isUndoing() const { return m_undoing; }
    bool isRedoing() const { return m_redoing; }

    // Names the group being recorded (or, when none is open, the last one recorded).
    void setActionName(const QString& name);
    QString undoActionName() const;
    QString redoActionName() const;

    void beginUndoGrouping();
    void endUndoGrouping();
    int groupingLevel() const { return int(m_openGroups.size()); }
    bool groupsByEvent() const { return m_groupsByEvent; }
    void setGroupsByEvent(bool groupsByEvent);

    // Registrations are ignored while disabled; calls nest.
    void disableUndoRegistration();
    void enableUndoRegistration();
    bool isUndoRegistrationEnabled() const { return m_disabled == 0; }

    // The number of undo steps kept; 0 keeps all.
    int levelsOfUndo() const { return m_levelsOfUndo; }
    void setLevelsOfUndo(int levels);

    void removeAllActions();
    void removeAllActionsWithTarget(const void* target);

Q_SIGNALS:
    // The stacks or their names changed.
    void changed();

private:
    struct Entry {
        const void* target = nullptr;
        Action action;
    };
    struct Group {
        QList<Entry> entries;
        QString actionName;
    };

    void openAutomaticGroupIfNeeded();
    void closeAutomaticGroup();
    void run(QList<Group>& from, bool& flag);
    void trim();
    QString topName(const QList<Group>& stack) const;

    QList<Group> m_undoStack;
    QList<Group> m_redoStack;
    QList<Group> m_openGroups;
    bool m_automaticGroupOpen = false;
    bool m_groupsByEvent = true;
    bool m_undoing = false;
    bool m_redoing = false;
    int m_disabled = 0;
    int m_levelsOfUndo = 0;
};

} // namespace appkit
