#pragma once

#include "Core/configuration/ElementConfigurationNode.h"
#include "MacOS/daypage/lists/ListElementViewController.h"

#include <QAction>
#include <QPointer>

class ApplicationsUsageElement;
class ApplicationsUsageElementItem;
class ApplicationsUsageElementViewController;

// A usage duration as hours, minutes and seconds ("%02d:%02d:%02d"); a day and more reads as
// its total hours.
class ApplicationsUsageDurationValueTransformer {
public:
    QVariant transformedValue(const QVariant& value) const;
};

// The usage table: the delete keys and its menu ask before the selected rows are deleted,
// after the store was saved and without undo.
class ApplicationsUsageTableView : public ElementItemTableView {
    Q_OBJECT
public:
    explicit ApplicationsUsageTableView(ApplicationsUsageElementViewController* controller, QWidget* parent = nullptr);

    void deleteRows();
    void deleteWithoutWarning();

private:
    void showDeletionFailure();

    ApplicationsUsageElementViewController* m_controller = nullptr;
};

// The applications used on the day with how long each ran and was in front; an application
// opens from its row, and can be hidden from every day's list.
class ApplicationsUsageElementViewController : public ListElementViewController {
    Q_OBJECT
public:
    static inline const QString excludedApplicationsKey = QStringLiteral("ExcludedApplicationsV3");

    Q_INVOKABLE explicit ApplicationsUsageElementViewController(QObject* parent = nullptr);
    ~ApplicationsUsageElementViewController() override;

    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;

    ElementConfigurationNode* configuration() const { return m_configuration; }
    QWidget* emptyView() const { return m_emptyView; }
    QWidget* emptyViewFuture() const { return m_emptyViewFuture; }
    QWidget* dataView() const { return m_rootView; }
    ApplicationsUsageTableView* usageTableView() const { return m_tableView; }

    void doubleClick(ApplicationsUsageElementItem* item);
    void openSelectedApplication();
    void hideSelectedApplication();
    // The hide list with every given identifier hidden.
    static QVariantList hideListHiding(const QVariant& storedList, const QStringList& bundleIDs);

    QAction* openAction() const { return m_openAction; }
    QAction* hideAction() const { return m_hideAction; }
    QAction* deleteAction() const { return m_deleteAction; }

    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool isReusable() const override { return true; }
    void bindElement() override;
    QString highlightKey() const override { return QStringLiteral("Item"); }
    QWidget* chooseVisibleView() const override;

private:
    void applyHideList();
    void launch(ApplicationsUsageElementItem* item);
    void validateMenuItems();

    QPointer<ElementConfigurationNode> m_configuration;
    QPointer<ApplicationsUsageTableView> m_tableView;
    QPointer<QWidget> m_rootView;
    QPointer<QWidget> m_emptyView;
    QPointer<QWidget> m_emptyViewFuture;
    QPointer<QAction> m_openAction;
    QPointer<QAction> m_hideAction;
    QPointer<QAction> m_deleteAction;
    QMetaObject::Connection m_settingObservation;
};
