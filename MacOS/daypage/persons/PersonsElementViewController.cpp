#include "PersonsElementViewController.h"

#include "PersonElementItemMenu.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/model/PersonsElement.h"
#include "Core/model/PersonsElementItem.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/collectors/addressbook/PersonsAddressBookHelper.h"
#include "MacOS/shell/undo/UndoController.h"

PersonsElementViewController::PersonsElementViewController(QObject* parent)
    : TokenElementViewController(parent)
{
}

bool PersonsElementViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    Kind kind;
    kind.nibName = nibName;
    kind.recordName = QStringLiteral("person");
    kind.displayOfItemWithoutRecord = QString();
    kind.displayOfOtherObject = QString();
    kind.undoable = true;
    kind.missingNameFormat = QStringLiteral("nil editing string for object '%@'");
    if (ElementInfo* info = ElementInfo::elementInfoForElementClass(&PersonsElement::staticEntityClass()))
        m_configuration = info->configuration();
    return initWithDescriptorOfKind(descriptor, kind);
}

std::unique_ptr<SummaryLineValueTransformer> PersonsElementViewController::makeSummaryLineTransformer() const
{
    return std::make_unique<PersonsSummaryLineValueTransformer>();
}

QMenu* PersonsElementViewController::makeMenuForItem(store::ManagedObject* item)
{
    return new PersonElementItemMenu(dynamic_cast<PersonsElementItem*>(item), sheetWindow(), m_configuration);
}

void PersonsElementViewController::registerUndo(UndoController& undoController, const QStringList& added, const QStringList& removed, const QDateTime& date)
{
    undoController.registerAddedPersons(added, removed, date);
}

void PersonsElementViewController::appendCompletions(QStringList& completions, const QString& substring, int& selectedIndex) const
{
    const PersonsAddressBookHelper* book = m_addressBook ? m_addressBook.data() : PersonsAddressBookHelper::sharedInstance();
    if (!book)
        return;
    for (const QString& name : book->allPersonNames()) {
        if (!name.startsWith(substring, Qt::CaseSensitive) || completions.contains(name))
            continue;
        completions.append(name);
        if (selectedIndex == -1)
            selectedIndex = int(completions.size() - 1);
    }
}
