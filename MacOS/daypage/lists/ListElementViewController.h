#pragma once

#include "ElementItemTableView.h"
#include "ElementItemsArrayController.h"

#include "MacOS/collectors/days/CurrentDayDetector.h"
#include "MacOS/daypage/elements/ElementViewController.h"
#include "MacOS/daypage/elements/SummaryLineValueTransformers.h"
#include "MacOS/daypage/tables/PageTableView.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/appkit/ArrayTableModel.h"
#include "platform/objectstore/Observation.h"

#include <QLabel>
#include <QPointer>
#include <QSet>

#include <functional>
#include <type_traits>
#include <memory>

class Day;

// The base of the element views that list their element's items in a table (mail, calendar,
// chat, applications, news, websites, music). The view is a container that shows the table
// while there is something to show and one of the kind's empty views otherwise; the summary
// line counts the listed items; search hits mark their rows; the delete keys ask before the
// kind deletes the selected items.
class ListElementViewController : public ElementViewController, public PageTableHighlighting, public CurrentDayObserver {
    Q_OBJECT
public:
    explicit ListElementViewController(QObject* parent = nullptr);
    ~ListElementViewController() override;

    ContainerView* containerView() const { return m_containerView; }
    ElementItemsArrayController* arrayController() const { return m_arrayController; }
    appkit::ArrayTableModel* tableModel() const { return m_tableModel; }
    // The table of the kind's data view (for websites, the one of the active mode).
    virtual ElementItemTableView* tableView() const { return m_tableView; }
    // What the container shows now.
    QWidget* visibleView() const;
    bool isAwaked() const { return m_awaked; }

    // Shows the data view or the empty view that fits.
    void updateVisibleView();

    // The highlighted objects: those of the highlights' user info under the kind's key.
    void highlight(const SearchHighlight::List& highlights) override;
    bool shouldHighlightRow(PageTableView* table, int row) override;
    const QSet<const store::ManagedObject*>& highlightedObjects() const { return m_highlighted; }

    void currentDayDetectorChangedForDay(CurrentDayDetector& detector, const QDateTime& day) override;
    // What tells which day is today: the process's detector unless another was set.
    CurrentDayDetector& dayDetector() const;
    void setDayDetector(CurrentDayDetector& detector);

    // The day the element belongs to.
    Day* elementDay() const;
    QDateTime elementDate() const;

    // Asks before the action deletes the selection: nothing happens for an empty one; the
    // question is the acting object's "confirm_delete".
    void confirmDeletion(const QObject* actingObject, const QVariantList& selection, std::function<void()> deleteWithoutWarning);
    // The same with the acting object's own method, called only while the object lives.
    template <class Acting>
    void confirmDeletion(Acting* actingObject, const QVariantList& selection, void (std::type_identity_t<Acting>::*deleteWithoutWarning)())
    {
        confirmDeletion(static_cast<const QObject*>(actingObject), selection,
                        [actingObject, deleteWithoutWarning] { (actingObject->*deleteWithoutWarning)(); });
    }
    // Deletes the selected items for good, from a saved store and saved again at once, so that a
    // failure rolls back the deletion alone. False, logged with the items' name, when it failed;
    // a view without an element has nothing to delete.
    bool deleteSelectedItemsBetweenSaves(const QString& itemsName = QStringLiteral("items"));
    // The window sheets go on.
    QWidget* sheetWindow() const;

    void dispose() override;

protected:
    // The key of the highlights' user info that names this kind's objects; none for kinds
    // whose rows are never marked.
    virtual QString highlightKey() const = 0;
    // The object of a row that a highlight names; the row's item unless the kind says otherwise.
    virtual const store::ManagedObject* highlightedObjectOfRow(int row) const;
    // The view the container should show now.
    virtual QWidget* chooseVisibleView() const = 0;

    // Building blocks of the kinds' views.
    // The container, as the controller's view: the box follows its height.
    ContainerView* makeContainerView();
    // A table in the scroll view that holds page tables, over the array controller with the
    // columns; the default column's sort descriptor orders the rows.
    QWidget* makeTableView(ElementItemTableView* table, const QList<appkit::TableColumn>& columns, int defaultColumn,
                           appkit::ArrayController* controller = nullptr);
    // A line of text from the kind's strings table, shown when there is nothing to list.
    QLabel* makeEmptyView(const QString& textKey);
    // The same look for a line the kind made itself.
    QLabel* keepEmptyView(QLabel* label, const QString& textKey);
    // Keeps a view that the container shows only at times.
    void keepView(QWidget* view);
    void setTableView(ElementItemTableView* table) { m_tableView = table; }

    // Lets go of the items, the marks, the selection and the watches of the element; the
    // kind's bindElement() binds them again for the next.
    void unbindElement() override;

    // Binds the content to the element's items, the summary line to the arranged objects,
    // and watches the arrangement and the element's emptiness.
    void bindItems(const QString& itemsKey, std::unique_ptr<SummaryLineValueTransformer> summary);
    void bindSummaryLine(appkit::ArrayController* controller, std::unique_ptr<SummaryLineValueTransformer> summary);
    void unbindSummaryLine();
    // Every change of the element's emptiness shows the view that fits.
    void watchEmptiness();
    // The detector tells when the element's day becomes or stops being today.
    void watchCurrentDay();
    void setAwaked() { m_awaked = true; }


    template <class T>
    QList<T*> selectedItemsOf() const
    {
        QList<T*> items;
        for (store::ManagedObject* item : m_arrayController->selectedItems()) {
            if (T* typed = dynamic_cast<T*>(item))
                items.append(typed);
        }
        return items;
    }

    // The arranged item of a row.
    store::ManagedObject* itemAtRow(int row) const;
    void redrawTables();

private:
    QPointer<ContainerView> m_containerView;
    QPointer<ElementItemTableView> m_tableView;
    ElementItemsArrayController* m_arrayController = nullptr;
    appkit::ArrayTableModel* m_tableModel = nullptr;
    QSet<const store::ManagedObject*> m_highlighted;
    QList<QPointer<PageTableView>> m_tables;
    std::unique_ptr<SummaryLineValueTransformer> m_summaryTransformer;
    QMetaObject::Connection m_summaryConnection;
    QMetaObject::Connection m_arrangementConnection;
    store::Observation m_emptinessObservation;
    QPointer<CurrentDayDetector> m_dayDetector;
    bool m_watchesCurrentDay = false;
    bool m_awaked = false;
};
