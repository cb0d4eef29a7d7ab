#include "TokenElementViewController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/NamedRecord.h"
#include "Core/model/NamedRecordElement.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/shell/undo/UndoController.h"
#include "platform/objectstore/Context.h"

#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>

namespace {

const QString indexKey = QStringLiteral("index");
const QString nameKey = QStringLiteral("name");
constexpr int viewMargin = 4;

// The view's height follows the token field's; the field follows the view's width.
class TokenElementRootView : public QWidget {
public:
    explicit TokenElementRootView(KSMTokenField* field)
        : m_field(field)
    {
        m_field->setParent(this);
        connect(m_field, &KSMTokenField::heightFitted, this, [this](int height) { resize(width(), height + 2 * viewMargin); });
    }

protected:
    void resizeEvent(QResizeEvent* event) override
    {
        QWidget::resizeEvent(event);
        m_field->setGeometry(viewMargin, viewMargin, std::max(width() - 2 * viewMargin, 1), m_field->heightForWidth(width() - 2 * viewMargin));
        const int wanted = m_field->height() + 2 * viewMargin;
        if (height() != wanted)
            resize(width(), wanted);
    }

private:
    KSMTokenField* m_field;
};

// The parts of a string value; none for an empty one.
QStringList partsOf(const QString& value)
{
    return value.isEmpty() ? QStringList() : value.split(KSMTokenField::splitString());
}

// The parts of `from` that `without` lacks, once each, in their order.
QStringList partsMissingIn(const QStringList& from, const QStringList& without)
{
    QStringList missing;
    for (const QString& part : from) {
        if (!without.contains(part) && !missing.contains(part))
            missing.append(part);
    }
    return missing;
}

} // namespace

TokenElementViewController::TokenElementViewController(QObject* parent)
    : ElementViewController(parent)
{
}

TokenElementViewController::~TokenElementViewController() = default;

bool TokenElementViewController::initWithDescriptorOfKind(const ViewDescriptor::Pointer& descriptor, const Kind& kind)
{
    m_kind = kind;
    const auto managed = std::dynamic_pointer_cast<ManagedObjectViewDescriptor>(descriptor);
    m_tokenElement = managed ? dynamic_cast<NamedRecordElement*>(managed->object()) : nullptr;
    if (!m_tokenElement) {
        error(QStringLiteral("no %@ element in descriptor '%@'"), kind.recordName, descriptor.get());
        return false;
    }
    setRepresentedObject(QVariant::fromValue(static_cast<store::ManagedObject*>(m_tokenElement)));
    return ElementViewController::initWithDescriptor(descriptor, kind.nibName);
}

QList<store::SortDescriptor> TokenElementViewController::sortDescriptors()
{
    return {store::SortDescriptor{indexKey, true}};
}

store::Context* TokenElementViewController::context() const
{
    return m_tokenElement ? m_tokenElement->managedObjectContext() : nullptr;
}

QWidget* TokenElementViewController::loadView()
{
    m_tokenField = new KSMTokenField;
    m_tokenField->setObjectName(QStringLiteral("tokenField"));
    m_tokenField->setDelegate(this);
    auto* view = new TokenElementRootView(m_tokenField);
    view->setObjectName(m_kind.nibName);
    m_emptyText = new QLabel;
    m_emptyText->setObjectName(QStringLiteral("emptyText"));
    const QString emptyKey = isPrinting() ? QStringLiteral("EmptyTextPrinting") : QStringLiteral("EmptyText");
    m_emptyText->setText(LocalizationAdditions::localizedStringForKey(this, emptyKey));
    m_emptyText->setStyleSheet(QStringLiteral("color: #9a9a9a;"));
    m_emptyText->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_emptyText->setContentsMargins(6, 0, 0, 0);
    m_itemArrayController = new ElementItemsArrayController(this);
    // A day has a few tokens, and the field follows each edit.
    m_itemArrayController->setDefersChanges(false);
    m_itemArrayController->setSortDescriptors(sortDescriptors());
    view->resize(400, 30);
    return view;
}

void TokenElementViewController::viewDidLoad()
{
    ElementViewController::viewDidLoad();
    m_tokenField->setAutoFitHeight(true);
    m_itemArrayController->bindContent(m_tokenElement, NamedRecord::itemsKey);
    updateTokens();
    connect(m_itemArrayController, &appkit::ArrayController::arrangedObjectsChanged, this, &TokenElementViewController::arrangedObjectsChanged);
    m_awaked = true;

    // The placeholder lies inside the field, over its whole bounds.
    m_emptyText->setParent(m_tokenField);
    m_emptyText->setGeometry(m_tokenField->rect());
    connect(m_tokenField, &KSMTokenField::contentChanged, this, &TokenElementViewController::updateEmptyText);
    connect(m_tokenField, &KSMTokenField::heightFitted, this, &TokenElementViewController::updateEmptyText);
    updateEmptyText();
    connect(m_tokenField, &KSMTokenField::textDidBeginEditing, this, &TokenElementViewController::controlTextDidBeginEditing);
    connect(m_tokenField, &KSMTokenField::textDidEndEditing, this, &TokenElementViewController::controlTextDidEndEditing);
    if (isPrinting())
        m_tokenField->editor()->setReadOnly(true);

    m_summaryTransformer = makeSummaryLineTransformer();
    connect(m_itemArrayController, &appkit::ArrayController::arrangedObjectsChanged, this, &TokenElementViewController::updateSummaryLine);
    updateSummaryLine();
    view()->resize(view()->width(), m_tokenField->height() + 2 * viewMargin);
}

void TokenElementViewController::updateSummaryLine()
{
    if (m_summaryTransformer)
        setSummaryLine(m_summaryTransformer->transformedValue(m_itemArrayController->arrangedObjects()).toString());
}

void TokenElementViewController::bindElement()
{
    m_tokenElement = dynamic_cast<NamedRecordElement*>(element());
    m_itemArrayController->bindContent(m_tokenElement, NamedRecord::itemsKey);
    updateTokens();
    updateSummaryLine();
    updateEmptyText();
}

// What was typed and not yet taken goes with the element, and the editor keeps no undo of it.
void TokenElementViewController::unbindElement()
{
    if (m_tokenField)
        m_tokenField->abortEditing();
    m_isEditing = false;
    m_tokensBeforeEditing.clear();
    m_itemArrayController->unbindContent();
    removeRecordObservers();
    m_highlightedItems.clear();
    m_tokenElement = nullptr;
    if (m_tokenField) {
        m_tokenField->setObjectValue({});
        // Unlike clear(), this empties the editor's undo too.
        m_tokenField->editor()->setText(QString());
    }
}

void TokenElementViewController::updateEmptyText()
{
    if (!m_emptyText || !m_tokenField)
        return;
    m_emptyText->setGeometry(m_tokenField->rect());
    const bool empty = m_tokenField->tokenCount() == 0 && m_tokenField->editor()->text().isEmpty();
    m_emptyText->setVisible(empty && (isPrinting() || !m_tokenField->editor()->hasFocus()));
}

bool TokenElementViewController::isItem(const QVariant& object) const
{
    return itemOf(object) != nullptr;
}

store::ManagedObject* TokenElementViewController::itemOf(const QVariant& object) const
{
    if (!m_tokenElement || !object.canConvert<store::ManagedObject*>() || object.typeId() == QMetaType::QString)
        return nullptr;
    auto* item = object.value<store::ManagedObject*>();
    return item && &item->entityClass() == &m_tokenElement->itemClass() ? item : nullptr;
}

NamedRecord* TokenElementViewController::recordOfItem(const store::ManagedObject* item) const
{
    return item ? dynamic_cast<NamedRecord*>(item->toOne(m_tokenElement->recordKey())) : nullptr;
}

void TokenElementViewController::updateTokens()
{
    if (!m_tokenField)
        return;
    removeRecordObservers();
    QVariantList tokens;
    for (store::ManagedObject* item : m_itemArrayController->arrangedItems()) {
        NamedRecord* record = recordOfItem(item);
        if (!record && m_kind.skipsItemsWithoutRecord)
            continue;
        if (!record || record->name().isNull())
            error(m_kind.missingNameFormat, item);
        if (record)
            observeRecord(record);
        tokens.append(QVariant::fromValue(item));
    }
    showItems(tokens);
}

// The tokens hold the items themselves: a lookup by name could find another record of the
// same name (after a rename) and put a new item on the day. While the user edits, the tokens
// are the names, as typed text.
void TokenElementViewController::showItems(const QVariantList& items)
{
    if (!m_isEditing) {
        m_tokenField->setObjectValue(items);
        return;
    }
    QVariantList names;
    for (const QVariant& item : items) {
        NamedRecord* record = recordOfItem(itemOf(item));
        names.append(record ? record->name() : QString());
    }
    m_tokenField->setObjectValue(names);
}

void TokenElementViewController::observeRecord(NamedRecord* record)
{
    if (m_observedRecords.count(record))
        return;
    m_observedRecords.emplace(record, record->observe(nameKey, [this](const store::Change& change) {
        if (!change.isPrior)
            updateTokens();
    }));
}

void TokenElementViewController::observeRecordsOf(const QList<store::ManagedObject*>& items)
{
    for (store::ManagedObject* item : items) {
        if (NamedRecord* record = recordOfItem(item))
            observeRecord(record);
    }
}

QList<const store::ManagedObject*> TokenElementViewController::observedRecords() const
{
    QList<const store::ManagedObject*> records;
    for (const auto& [record, observation] : m_observedRecords)
        records.append(record);
    return records;
}

void TokenElementViewController::removeRecordObservers()
{
    m_observedRecords.clear();
}

QVariant TokenElementViewController::representedObjectForEditingString(KSMTokenField&, const QString& editingString)
{
    if (m_isEditing || !m_tokenElement)
        return {};
    const QScopedValueRollback updating(m_updatingItems, true);
    QString name = editingString;
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Finds the record by its exact name, or makes it, and the element's one item for it.
    store::ManagedObject* item = m_tokenElement->addRecordNamed(name, 0);
    if (store::Context* changed = context())
        changed->processPendingChanges();
    return item ? QVariant::fromValue(item) : QVariant();
}

QVariant TokenElementViewController::resolvedAsAfterEditing(const QVariant& object)
{
    if (object.typeId() != QMetaType::QString || !m_tokenField)
        return object;
    const QScopedValueRollback editing(m_isEditing, false);
    const QVariant item = representedObjectForEditingString(*m_tokenField, object.toString());
    return item.isValid() ? item : object;
}

void TokenElementViewController::controlTextDidBeginEditing()
{
    m_isEditing = true;
    if (m_kind.undoable && m_tokenField)
        m_tokensBeforeEditing = m_tokenField->stringValue();
}

void TokenElementViewController::controlTextDidEndEditing()
{
    if ((!m_isEditing && m_kind.undoable) || !m_tokenField || !m_tokenElement)
        return;
    m_isEditing = false;
    const QScopedValueRollback updating(m_updatingItems, true);
    const QString typed = m_tokenField->stringValue();
    const QList<store::ManagedObject*> oldItems = m_tokenElement->toMany(NamedRecord::itemsKey);

    QList<store::ManagedObject*> newItems;
    bool duplicates = false;
    for (const QString& part : partsOf(typed)) {
        // An empty part would make a record without a name.
        if (part.isEmpty())
            continue;
        store::ManagedObject* item = itemOf(representedObjectForEditingString(*m_tokenField, part));
        if (!item) {
            error(QStringLiteral("unable to get item for string '%@'"), part);
        } else if (newItems.contains(item)) {
            duplicates = true;
        } else {
            item->setValue(indexKey, qint64(newItems.size()));
            newItems.append(item);
        }
    }

    for (store::ManagedObject* item : oldItems) {
        if (newItems.contains(item))
            continue;
        NamedRecord* record = recordOfItem(item);
        m_tokenElement->deleteItem(item);
        if (record && !record->isReferenced())
            context()->deleteObject(record);
    }

    if (duplicates) {
        QVariantList items;
        for (store::ManagedObject* item : std::as_const(newItems))
            items.append(QVariant::fromValue(item));
        showItems(items);
    }
    removeRecordObservers();
    observeRecordsOf(newItems);

    if (m_kind.undoable) {
        const QStringList before = partsOf(m_tokensBeforeEditing);
        const QStringList after = partsOf(typed);
        const QStringList added = partsMissingIn(after, before);
        const QStringList removed = partsMissingIn(before, after);
        Day* day = m_tokenElement->day();
        UndoController* undoController = UndoController::ofDay(day);
        if ((!added.isEmpty() || !removed.isEmpty()) && undoController)
            registerUndo(*undoController, added, removed, day->date());
    }
    context()->processPendingChanges();
}

void TokenElementViewController::registerUndo(UndoController&, const QStringList&, const QStringList&, const QDateTime&)
{
}

std::optional<QColor> TokenElementViewController::kindColorForItem(const store::ManagedObject*) const
{
    return std::nullopt;
}

void TokenElementViewController::appendCompletions(QStringList&, const QString&, int&) const
{
}

QStringList TokenElementViewController::completionsForSubstring(KSMTokenField&, const QString& substring, int& selectedIndex)
{
    selectedIndex = -1;
    QStringList completions;
    Diary* diary = m_tokenElement ? m_tokenElement->diary() : nullptr;
    if (!diary)
        return completions;
    const QList<store::ManagedObject*> records = ManagedObjectAdditions::fetchObjects(
        *m_tokenElement, m_tokenElement->recordClass(), store::Predicate::withFormat(QStringLiteral("diary=%@ AND name BEGINSWITH[cd] %@"), diary, substring));
    for (const store::ManagedObject* record : records) {
        const QString name = record->value(nameKey).toString();
        if (name.startsWith(substring, Qt::CaseSensitive))
            selectedIndex = int(completions.size());
        completions.append(name);
    }
    appendCompletions(completions, substring, selectedIndex);
    return completions;
}

std::optional<QString> TokenElementViewController::displayStringForRepresentedObject(KSMTokenField&, const QVariant& object)
{
    if (object.typeId() == QMetaType::QString)
        return object.toString();
    if (store::ManagedObject* item = itemOf(object)) {
        if (NamedRecord* record = recordOfItem(item))
            return record->name();
        error(QStringLiteral("missing %@ object of item '%@'"), m_kind.recordName, item);
        return m_kind.displayOfItemWithoutRecord;
    }
    error(QStringLiteral("unknown type of represented object '%@'"), object);
    return m_kind.displayOfOtherObject;
}

std::optional<QString> TokenElementViewController::editingStringForRepresentedObject(KSMTokenField&, const QVariant& object)
{
    if (!m_kind.offersEditingString)
        return std::nullopt;
    if (object.typeId() == QMetaType::QString)
        return object.toString();
    if (store::ManagedObject* item = itemOf(object)) {
        NamedRecord* record = recordOfItem(item);
        return record ? std::optional<QString>(record->name()) : std::nullopt;
    }
    error(QStringLiteral("unknown type of represented object '%@'"), object);
    return std::nullopt;
}

bool TokenElementViewController::hasMenuForRepresentedObject(KSMTokenField&, const QVariant& object)
{
    if (isPrinting())
        return false;
    if (!m_kind.resolvesTextForMenuQuestion)
        return true;
    if (isItem(resolvedAsAfterEditing(object)))
        return true;
    error(QStringLiteral("hasMenuForRepresentedObject: invalid object"));
    return false;
}

QMenu* TokenElementViewController::menuForRepresentedObject(KSMTokenField&, const QVariant& object)
{
    store::ManagedObject* item = itemOf(resolvedAsAfterEditing(object));
    if (!item) {
        if (m_kind.resolvesTextForMenuQuestion)
            error(QStringLiteral("menuForRepresentedObject: invalid object"));
        else
            error(QStringLiteral("invalid represented object: %@"), object);
        return nullptr;
    }
    QMenu* menu = makeMenuForItem(item);
    // Queued: the chosen action runs after the menu closed, and a new mark shows at once.
    if (menu)
        connect(menu, &QMenu::aboutToHide, this, [field = m_tokenField] {
            if (field)
                field->setNeedsDisplay(true);
        }, Qt::QueuedConnection);
    return menu;
}

std::optional<QColor> TokenElementViewController::backgroundColorForRepresentedObject(KSMTokenField&, const QVariant& object)
{
    const store::ManagedObject* item = itemOf(object);
    if (!item)
        return std::nullopt;
    if (m_highlightedItems.contains(item))
        return QColor(Qt::yellow);
    return kindColorForItem(item);
}

void TokenElementViewController::highlight(const SearchHighlight::List& highlights)
{
    m_highlightedItems.clear();
    for (const SearchHighlight::Pointer& highlight : highlights) {
        if (auto* item = highlight->userInfo().value(SearchHighlight::itemKey).value<store::ManagedObject*>())
            m_highlightedItems.insert(item);
    }
    if (m_tokenField)
        m_tokenField->setNeedsDisplay(true);
}

void TokenElementViewController::arrangedObjectsChanged()
{
    if (m_updatingItems || !m_tokenField)
        return;
    if (m_isEditing) {
        // The items changed under the user's hands (a collector, an undo): what was typed goes,
        // and the field shows the items again.
        m_tokenField->abortEditing();
        m_isEditing = false;
    }
    updateTokens();
}

QWidget* TokenElementViewController::sheetWindow() const
{
    return isViewLoaded() ? const_cast<TokenElementViewController*>(this)->view()->window() : nullptr;
}

void TokenElementViewController::dispose()
{
    if (m_awaked) {
        m_awaked = false;
        setSummaryLine(QString());
        m_summaryTransformer.reset();
        disconnect(m_itemArrayController, nullptr, this, nullptr);
        m_itemArrayController->unbindContent();
        removeRecordObservers();
        m_highlightedItems.clear();
        if (m_tokenField) {
            disconnect(m_tokenField, nullptr, this, nullptr);
            m_tokenField->setDelegate(nullptr);
        }
    }
    ElementViewController::dispose();
}
