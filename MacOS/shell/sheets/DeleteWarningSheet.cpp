#include "DeleteWarningSheet.h"

#include "MacOS/shell/dispose/DisposeCenter.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/logging/LocalizationAdditions.h"

DeleteWarningSheet::DeleteWarningSheet(QObject* parent)
    : AlertSheet(parent)
{
}

QString DeleteWarningSheet::effectiveGroup() const
{
    return m_group.isEmpty() ? defaultGroup : m_group;
}

bool DeleteWarningSheet::isWarningTurnedOff() const
{
    auto warnings = std::make_unique<ConfigurationNode>(warningsNodeKey);
    const bool turnedOff = warnings->value(effectiveGroup()).toBool();
    DisposeCenter::sharedCenter().disposeRef(&warnings);
    return turnedOff;
}

void DeleteWarningSheet::beginSheetModalForWindow(QWidget* window, Action deleteAction)
{
    if (isWarningTurnedOff()) {
        invokeAction(deleteAction);
        // Nothing was shown: the warning is done with.
        deleteLater();
        return;
    }
    if (deleteAction) {
        const QString title = m_deleteButtonTitle.isNull() ? LocalizationAdditions::localizedStringForKey(this, QStringLiteral("DeleteButtonTitle")) : m_deleteButtonTitle;
        addButton(title, std::move(deleteAction));
    }
    addCancelButton();
    setMessage(m_messageTitle.isNull() ? LocalizationAdditions::localizedStringForKey(this, QStringLiteral("DeleteMessage")) : m_messageTitle);
    AlertSheet::beginSheetModalForWindow(window);
}
