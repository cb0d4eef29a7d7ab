#include "SelectionViewController.h"

#include "SelectionViewRow.h"
#include "SelectionViewTable.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/ManagedObject.h"

namespace {

const QString generalKey = QStringLiteral("General");

// Whether the user wants today's page at every start: yes unless the preferences say no.
bool showsCurrentDayAtStartup()
{
    auto general = std::make_unique<ConfigurationNode>(generalKey);
    const QVariant value = general->value(SelectionViewController::showCurrentDayAtStartupKey);
    DisposeCenter::sharedCenter().disposeRef(&general);
    return !value.isValid() || value.toBool();
}

} // namespace

void SelectionViewController::selectToday()
{
    selectDay(DateAdditions::currentDiaryDateWithZeroTime());
}

void SelectionViewController::loadSelection()
{
    loadSelection(true);
}

void SelectionViewController::restoreSelection()
{
    loadSelection(false);
}

void SelectionViewController::loadSelection(bool startup)
{
    if (startup && (foundation::UserDefaults::standard().boolValue(enterTextForCurrentDayKey) || showsCurrentDayAtStartup())) {
        selectToday();
        return;
    }
    const QVariant stored = m_configuration->value(selectionKey);
    if (stored.typeId() == QMetaType::QString) {
        const QString address = stored.toString();
        for (int index = 0; index < numberOfRows(); ++index) {
            const ManagedObjectViewDescriptor::Pointer descriptor = m_rows[std::size_t(index)]->viewDescriptor();
            const store::ManagedObject* object = descriptor ? descriptor->object() : nullptr;
            if (object && object->objectID().uriRepresentation().toString() == address) {
                m_tableView->selectRow(index);
                return;
            }
        }
        selectToday();
    } else if (stored.typeId() == QMetaType::QDateTime) {
        selectDay(stored.toDateTime());
    } else {
        selectToday();
    }
}

void SelectionViewController::saveSelection()
{
    if (!m_configuration)
        return;
    if (!m_selectedRow) {
        m_configuration->setValue(m_selectedDay.isValid() ? QVariant(m_selectedDay) : QVariant(), selectionKey);
        return;
    }
    const ManagedObjectViewDescriptor::Pointer descriptor = m_selectedRow->viewDescriptor();
    const store::ManagedObject* object = descriptor ? descriptor->object() : nullptr;
    if (object && !object->objectID().isTemporary()) {
        m_configuration->setValue(object->objectID().uriRepresentation().toString(), selectionKey);
        return;
    }
    // The log line names this controller first.
    error(QStringLiteral("unable to get object id for object: %@"), object ? object->description() : QStringLiteral("(null)"));
}
