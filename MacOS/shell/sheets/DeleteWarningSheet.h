#pragma once

#include "AlertSheet.h"

// The alert that asks before something is deleted and runs the deleting action when the user
// confirms. A group whose warning the stored settings turn off ("warnings", the group's name
// true) deletes at once, without asking.
class DeleteWarningSheet : public AlertSheet {
    Q_OBJECT
public:
    static inline const QString defaultGroup = QStringLiteral("Other");
    static inline const QString warningsNodeKey = QStringLiteral("warnings");

    explicit DeleteWarningSheet(QObject* parent = nullptr);

    // Without a delete action only Cancel is offered.
    void beginSheetModalForWindow(QWidget* window, Action deleteAction);

    QString deleteButtonTitle() const { return m_deleteButtonTitle; }
    void setDeleteButtonTitle(const QString& title) { m_deleteButtonTitle = title; }
    QString messageTitle() const { return m_messageTitle; }
    void setMessageTitle(const QString& message) { m_messageTitle = message; }
    QString group() const { return m_group; }
    void setGroup(const QString& group) { m_group = group; }

    // The group asked for: "Other" when none is set.
    QString effectiveGroup() const;
    // True when the stored settings turn this group's warning off.
    bool isWarningTurnedOff() const;

private:
    QString m_deleteButtonTitle;
    QString m_messageTitle;
    QString m_group;
};
