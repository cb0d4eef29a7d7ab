#pragma once

#include "DefaultElementsConfigurationTableView.h"

#include "MacOS/shell/bars/ButtonBarView.h"
#include "platform/appkit/ArrayController.h"
#include "platform/appkit/ArrayTableModel.h"
#include <QPushButton>
#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/ViewController.h"

#include <QList>
#include <QPointer>
#include <QVariantList>

#include <memory>

class ConfigurationNode;
class Diary;
class ElementConfigurationViewItem;
class ElementInfo;
class QMenu;
class QMimeData;


// The page layout pane: the kinds every day page shows, in order. Kinds are added from a menu
// of those not yet on the page (a new kind gets its default diagrams and, when it has
// settings, its configuration sheet at once), removed, reordered by dragging, reset to the
// default layout, and their settings opened. Everything is stored in "defaultElements" of the
// node "elements" at once; the list follows every change of that key, whoever made it.
class DefaultElementsConfigurationViewController : public appkit::ViewController, public LoggingAdditions {
    Q_OBJECT
public:
    static inline const QString draggedType = QStringLiteral("application/x-lorvendale-defaultelement");

    // The diary that new default diagrams go into; none in the welcome window.
    explicit DefaultElementsConfigurationViewController(Diary* diary, QObject* parent = nullptr);
    ~DefaultElementsConfigurationViewController() override;

    Diary* diary() const { return m_diary; }
    ConfigurationNode* configuration() const;
    DefaultElementsConfigurationTableView* table() const { return m_table; }
    appkit::ArrayController* arrayController() const { return m_arrayController; }
    ElementConfigurationViewItem* itemAtRow(int row) const;
    ButtonBarView* buttonBar() const { return m_buttonBar; }
    ButtonBarItem* addButtonBarItem() const { return m_addButtonBarItem; }
    ButtonBarItem* removeButtonBarItem() const { return m_removeButtonBarItem; }
    ButtonBarItem* settingsButtonBarItem() const { return m_settingsButtonBarItem; }
    QMenu* addMenu() const { return m_addMenu.get(); }
    QPushButton* resetButton() const { return m_resetButton; }

    void updateAddMenu();
    // A kind was appended at the index: its default diagrams, then its settings.
    void defaultElementAddedAtIndex(qint32 index);
    // Removes the selected kinds, without asking; their settings stay.
    void removeElement();
    // Opens the selected kind's settings; beeps without a selected kind that has settings.
    void showEditSheet();
    void tableDoubleClick();
    // Asks, then puts back the default layout.
    void reset();

    // Dragging rows within the list.
    bool writeRowsWithIndexes(const QList<int>& rows, QMimeData& pasteboard) const;
    bool validateDrop(const QMimeData& pasteboard) const;
    bool acceptDrop(const QMimeData& pasteboard, int row);
    // The layout with the dragged entries moved above the row, keeping their order; the layout
    // as it is for indexes that do not fit it.
    static QVariantList layoutByMoving(const QVariantList& layout, QList<int> draggedIndexes, int row);
    static std::optional<QList<int>> draggedIndexes(const QMimeData& pasteboard);

    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void awakeFromNib();
    void buildButtonBar();
    void layoutChanged();
    void selectionChanged();
    void beginConfigurationSheet(const std::shared_ptr<ConfigurationNode>& configuration, ElementInfo* info);
    void storeLayout(const QVariantList& layout);

    Diary* m_diary;
    bool m_awaked = false;
    QPointer<DefaultElementsConfigurationTableView> m_table;
    QPointer<appkit::ArrayController> m_arrayController;
    QPointer<appkit::ArrayTableModel> m_model;
    QPointer<ButtonBarView> m_buttonBar;
    QPointer<ButtonBarItem> m_addButtonBarItem;
    QPointer<ButtonBarItem> m_removeButtonBarItem;
    QPointer<ButtonBarItem> m_settingsButtonBarItem;
    std::unique_ptr<QMenu> m_addMenu;
    QPointer<QPushButton> m_resetButton;
    QMetaObject::Connection m_layoutObservation;
    bool m_disposed = false;
};
