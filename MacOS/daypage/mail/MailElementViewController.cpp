#include "MailElementViewController.h"

#include "MailElementTableView.h"
#include "MailElementValueTransformers.h"
#include "OpenedMailCopies.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/MailElement.h"
#include "Core/model/MailElementItem.h"
#include "Core/model/MailFile.h"
#include "MacOS/collectors/mail/MailParser.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/sheets/ProgressSheetController.h"
#include "MacOS/shell/undo/UndoController.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/system/Workspace.h"

#include <QMenu>

namespace {

// More mails than this show their deletion's progress.
constexpr qsizetype quietDeletions = 3;

QVariant selectionValue(const QList<store::ManagedObject*>& items)
{
    QVariantList list;
    for (store::ManagedObject* item : items)
        list.append(QVariant::fromValue(item));
    return list;
}

} // namespace

MailElementViewController::MailElementViewController(QObject* parent)
    : ListElementViewController(parent)
{
}

MailElementViewController::~MailElementViewController() = default;

bool MailElementViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    return ElementViewController::initWithDescriptor(descriptor, QStringLiteral("MailElementViewController"));
}

MailElement* MailElementViewController::mailElement() const
{
    return dynamic_cast<MailElement*>(element());
}

store::Predicate MailElementViewController::arrayControllerFilterPredicate()
{
    return store::Predicate::parse(QStringLiteral("deletedByUser=NO"));
}

QWidget* MailElementViewController::loadView()
{
    ContainerView* container = makeContainerView();
    m_tableView = new MailElementTableView(this);
    const auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    QList<appkit::TableColumn> columns{
        {QStringLiteral("from"), text("ColumnFrom"), appkit::TableColumn::keyPath(QStringLiteral("from")), store::SortDescriptor{QStringLiteral("from")}, 220},
        {QStringLiteral("subject"), text("ColumnSubject"), appkit::TableColumn::keyPath(QStringLiteral("subject")), store::SortDescriptor{QStringLiteral("subject")}, 0},
        {QStringLiteral("time"), text("ColumnTime"), appkit::TableColumn::keyPath(MailElementItem::timeKey), store::SortDescriptor{QStringLiteral("date")}, 70},
    };
    arrayController()->setFilterPredicate(arrayControllerFilterPredicate());
    m_scrollView = makeTableView(m_tableView, columns, 2);
    m_emptyView = makeEmptyView(QStringLiteral("EmptyView"));

    auto* menu = new QMenu(m_tableView);
    m_previewAction = menu->addAction(text("MenuPreview"), m_tableView, &MailElementTableView::openSelectedEmail);
    m_openInMailAction = menu->addAction(text("MenuOpenInMail"), this, &MailElementViewController::openSelectedItemsInAppleMail);
    menu->addSeparator();
    m_deleteAction = menu->addAction(text("MenuDelete"), this, &MailElementViewController::deleteSelectedEmails);
    m_tableView->setContextMenu(menu);
    connect(arrayController(), &appkit::ArrayController::selectionChanged, this, &MailElementViewController::updateMenuItems);
    return container;
}

void MailElementViewController::viewDidLoad()
{
    bindElement();
    setAwaked();
}

void MailElementViewController::bindElement()
{
    bindItems(ItemsElement::defaultItemsKey, std::make_unique<MailSummaryLineValueTransformer>());
    updateVisibleView();
    updateMenuItems();
}

// A preview of the mails that go ends with them.
void MailElementViewController::unbindElement()
{
    if (m_tableView)
        m_tableView->endQuickLookPreview();
    ListElementViewController::unbindElement();
    updateMenuItems();
}

QWidget* MailElementViewController::chooseVisibleView() const
{
    return arrayController()->arrangedObjects().isEmpty() ? m_emptyView.data() : m_scrollView.data();
}

const store::ManagedObject* MailElementViewController::highlightedObjectOfRow(int row) const
{
    auto* item = dynamic_cast<MailElementItem*>(itemAtRow(row));
    return item ? item->file() : nullptr;
}

void MailElementViewController::updateMenuItems()
{
    const QVariant selection = selectionValue(arrayController()->selectedItems());
    if (m_deleteAction)
        m_deleteAction->setEnabled(MailElementDeleteMenuItemEnabledValueTransformer().transformedValue(selection).toBool());
    if (m_previewAction)
        m_previewAction->setEnabled(MailElementOpenEmailsMenuEnableValueTransformer().transformedValue(selection).toBool());
    if (m_openInMailAction)
        m_openInMailAction->setEnabled(MailElementOpenUsingAppleMailValueTransformer().transformedValue(selection).toBool());
}

void MailElementViewController::deleteSelectedEmails()
{
    confirmDeletion(this, arrayController()->selectedObjects(), &MailElementViewController::deleteSelectedEmailsWithoutWarning);
}

void MailElementViewController::deleteSelectedEmailsWithoutWarning()
{
    const QList<MailElementItem*> items = selectedItemsOf<MailElementItem>();
    UndoController* undo = UndoController::ofDay(elementDay());
    if (items.isEmpty() || !undo) {
        if (!undo)
            error(QStringLiteral("unable to delete emails: no undo controller"));
        return;
    }
    m_deleteProgressSheet.reset(items.size() > quietDeletions ? ProgressSheetController::startedProgressSheet(sheetWindow()) : nullptr);
    try {
        undo->deleteEmails(items, this);
    } catch (...) {
        DisposeCenter::sharedCenter().disposeRef(&m_deleteProgressSheet);
        throw;
    }
    DisposeCenter::sharedCenter().disposeRef(&m_deleteProgressSheet);
}

void MailElementViewController::deleteEmailProgress(UndoController&, float fraction)
{
    if (m_deleteProgressSheet)
        m_deleteProgressSheet->setProgressValue(fraction);
}

// The stored file is framed; the mail program gets the bare message, as a copy that goes once
// handed over.
void MailElementViewController::openSelectedItemsInAppleMail()
{
    OpenedMailCopies& copies = OpenedMailCopies::shared();
    for (MailElementItem* item : selectedItemsOf<MailElementItem>()) {
        MailFile* file = item->file();
        if (!file) {
            log(QStringLiteral("file missing"));
            continue;
        }
        const std::optional<QByteArray> message = MailParser::parseEmailDataFromSpotlightData(file->readData());
        if (!message) {
            log(QStringLiteral("unable to open file with workspace"));
            continue;
        }
        QString why;
        const std::optional<QString> path = copies.writeCopy(*message, &why);
        if (!path) {
            log(QStringLiteral("unable to write the message to open it: %@"), why);
            continue;
        }
        const bool opened = sys::Workspace::shared()->openFile(*path, copies.folder());
        if (!opened)
            log(QStringLiteral("unable to open file with workspace"));
        copies.handedOver(*path, opened);
    }
}

void MailElementViewController::dispose()
{
    if (m_tableView)
        m_tableView->dispose();
    ListElementViewController::dispose();
}
