#pragma once

#include "SimpleConfigurationViews.h"

#include "MacOS/shell/bars/ButtonBarItem.h"
#include "MacOS/shell/bars/ButtonBarView.h"
#include "platform/system/ApplicationWorkspace.h"

#include <QFileDialog>
#include <QHash>
#include <QIcon>
#include <QMenu>
#include <QTableWidget>
#include <QVariantList>
#include <memory>

// What the applications list shows for an identifier: the name and icon of the application's
// desktop entry, or the identifier itself and no icon when no installed application carries it.
class ApplicationConfigurationBundleIDLookup {
public:
    QString name(const QString& bundleID);
    QIcon icon(const QString& bundleID);

private:
    struct Found {
        QString name;
        QIcon icon;
    };
    const Found& find(const QString& bundleID);
    QHash<QString, Found> m_found;
};

// The applications the user hid from the page and the diagrams, or whose use is not recorded
// at all. Applications are added from the running ones or from the installed ones (their
// desktop entries). The list goes back to the settings when the view goes.
class ApplicationConfigurationViewController : public BoundConfigurationViewController {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ApplicationConfigurationViewController(QObject* parent = nullptr);
    ~ApplicationConfigurationViewController() override { dispose(); }

    void dispose() override;

    // The edited list: {"BundleID", "Hide", "Ignore"} per row.
    QVariantList excludedApplications() const;

    // Puts the running applications not listed yet in front of the menu's fixed items.
    void add();
    void addLaunchedApplication(int index);
    // Opens the chooser of installed applications; the chosen entry is added.
    void selectApplication();
    // Adds the application of the desktop entry; beeps when it names none.
    bool addDesktopEntry(const QString& path);
    void remove();

    QMenu* addMenu() const { return m_addMenu.get(); }
    QTableWidget* tableView() const { return m_tableView; }
    ButtonBarItem* removeButtonBarItem() const { return m_removeButtonBarItem; }
    QFileDialog* openPanel() const { return m_openPanel; }

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void appendRow(const QString& bundleID, bool hide, bool ignore);
    void addEntry(const QString& bundleID);

    QPointer<QTableWidget> m_tableView;
    QPointer<ButtonBarView> m_buttonBarView;
    QPointer<ButtonBarItem> m_addButtonBarItem;
    QPointer<ButtonBarItem> m_removeButtonBarItem;
    std::unique_ptr<QMenu> m_addMenu;
    QList<sys::RunningApplication> m_launchedApplications;
    QPointer<QFileDialog> m_openPanel;
    ApplicationConfigurationBundleIDLookup m_lookup;
    bool m_written = false;
};
