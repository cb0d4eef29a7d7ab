#pragma once

#include "MacOS/daypage/elements/ElementViewController.h"
#include "MacOS/daypage/elements/SummaryLineValueTransformers.h"
#include "MacOS/daypage/lists/ElementItemsArrayController.h"
#include "platform/kestromac/KSMTokenField.h"
#include "platform/objectstore/Observation.h"

#include <QLabel>
#include <QPointer>
#include <QSet>

#include <map>
#include <memory>

class NamedRecord;
class NamedRecordElement;
class UndoController;

namespace store {
class Context;
class ManagedObject;
} // namespace store

// The base of the views that show a day's topics, places or persons as tokens. Each token
// stands for an item of the day's element, and each item for a record that the whole diary
// shares. Typed names stay text until editing ends; then the names become items (making the
// records that are missing), the items of removed tokens go, and a record goes with the last
// item that named it. A rename of a record shows at once on every page that shows it.
class TokenElementViewController : public ElementViewController, public KSMTokenFieldDelegate {
    Q_OBJECT
public:
    explicit TokenElementViewController(QObject* parent = nullptr);
    ~TokenElementViewController() override;

    KSMTokenField* tokenField() const { return m_tokenField; }
    QLabel* emptyText() const { return m_emptyText; }
    NamedRecordElement* tokenElement() const { return m_tokenElement; }
    ElementItemsArrayController* itemArrayController() const { return m_itemArrayController; }
    bool isEditing() const { return m_isEditing; }
    const QSet<const store::ManagedObject*>& highlightedItems() const { return m_highlightedItems; }
    // The records whose names the view follows.
    QList<const store::ManagedObject*> observedRecords() const;

    static QList<store::SortDescriptor> sortDescriptors();

    // Rebuilds the tokens from the items, in their order.
    void updateTokens();
    void removeRecordObservers();

    void highlight(const SearchHighlight::List& highlights) override;

    // Editing of the field.
    void controlTextDidBeginEditing();
    void controlTextDidEndEditing();

    QVariant representedObjectForEditingString(KSMTokenField& field, const QString& editingString) override;
    std::optional<QString> displayStringForRepresentedObject(KSMTokenField& field, const QVariant& object) override;
    std::optional<QString> editingStringForRepresentedObject(KSMTokenField& field, const QVariant& object) override;
    QStringList completionsForSubstring(KSMTokenField& field, const QString& substring, int& selectedIndex) override;
    bool hasMenuForRepresentedObject(KSMTokenField& field, const QVariant& object) override;
    QMenu* menuForRepresentedObject(KSMTokenField& field, const QVariant& object) override;
    std::optional<QColor> backgroundColorForRepresentedObject(KSMTokenField& field, const QVariant& object) override;

    void dispose() override;

protected:
    // What sets the three kinds apart.
    struct Kind {
        QString nibName;
        // "topic", "place", "person": for the log lines.
        QString recordName;
        // The display string of an item without its record, and of an object of another type.
        QString displayOfItemWithoutRecord;
        std::optional<QString> displayOfOtherObject;
        // The field's string value at the begin of editing is kept, an end of editing that no
        // begin preceded is ignored, and the change is registered for undo.
        bool undoable = false;
        // Tokens still holding typed text are resolved before the menu question is answered.
        bool resolvesTextForMenuQuestion = false;
        bool offersEditingString = true;
        // Items without their record get no token.
        bool skipsItemsWithoutRecord = false;
        // Logged for an item whose record has no name while the tokens are built.
        QString missingNameFormat = QStringLiteral("invalid editing string for object '%@'");
    };

    bool initWithDescriptorOfKind(const ViewDescriptor::Pointer& descriptor, const Kind& kind);

    QWidget* loadView() override;
    void viewDidLoad() override;
    bool isReusable() const override { return true; }
    void bindElement() override;
    void unbindElement() override;

    // The kind's parts.
    virtual std::unique_ptr<SummaryLineValueTransformer> makeSummaryLineTransformer() const = 0;
    virtual QMenu* makeMenuForItem(store::ManagedObject* item) = 0;
    virtual void registerUndo(UndoController& undoController, const QStringList& added, const QStringList& removed, const QDateTime& date);
    // A fill of the kind's own for an item that no search marks.
    virtual std::optional<QColor> kindColorForItem(const store::ManagedObject* item) const;
    // Completions the kind adds after the diary's names.
    virtual void appendCompletions(QStringList& completions, const QString& substring, int& selectedIndex) const;

    bool isItem(const QVariant& object) const;
    store::ManagedObject* itemOf(const QVariant& object) const;
    NamedRecord* recordOfItem(const store::ManagedObject* item) const;
    // The object with typed text made an item, as at the end of editing.
    QVariant resolvedAsAfterEditing(const QVariant& object);
    QWidget* sheetWindow() const;

private:
    void updateSummaryLine();
    void arrangedObjectsChanged();
    void observeRecord(NamedRecord* record);
    void observeRecordsOf(const QList<store::ManagedObject*>& items);
    void updateEmptyText();
    void fitViewToField();
    void showItems(const QVariantList& items);
    store::Context* context() const;

    Kind m_kind;
    NamedRecordElement* m_tokenElement = nullptr;
    QPointer<KSMTokenField> m_tokenField;
    QPointer<QLabel> m_emptyText;
    ElementItemsArrayController* m_itemArrayController = nullptr;
    std::unique_ptr<SummaryLineValueTransformer> m_summaryTransformer;
    QSet<const store::ManagedObject*> m_highlightedItems;
    std::map<const store::ManagedObject*, store::Observation> m_observedRecords;
    QString m_tokensBeforeEditing;
    bool m_awaked = false;
    bool m_isEditing = false;
    bool m_updatingItems = false;
};
