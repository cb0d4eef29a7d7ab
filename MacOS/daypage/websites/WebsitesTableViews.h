#pragma once

#include "MacOS/daypage/lists/ElementItemTableView.h"
#include "MacOS/shell/undo/UndoControllerDelegate.h"

#include <QAction>
#include <QPointer>
#include <QUrl>
#include <memory>

class ProgressSheetController;
class WebsitesElementItem;
class WebsitesElementViewController;

namespace appkit {
class ArrayController;
}

// What the two website tables share: opening their rows in the web browser and deleting their
// pages as one step that can be undone, with a progress sheet above three pages.
class WebsitesTableView : public ElementItemTableView, public UndoControllerDelegate {
    Q_OBJECT
public:
    WebsitesTableView(WebsitesElementViewController* controller, appkit::ArrayController* rows, QWidget* parent = nullptr);
    ~WebsitesTableView() override;

    void openSelectedWebsites();
    void deleteSelectedWebsites();
    void deleteSelectedWebsitesWithoutWarning();

    ProgressSheetController* deleteProgressSheet() const { return m_deleteProgressSheet.get(); }
    void deleteWebsiteProgress(UndoController& controller, float fraction) override;

    QAction* openAction() const { return m_openAction; }
    QAction* deleteAction() const { return m_deleteAction; }

protected:
    // The addresses the selected rows open, and the pages they delete.
    virtual QList<QUrl> selectedAddresses() const = 0;
    virtual QList<WebsitesElementItem*> selectedPages() const = 0;
    appkit::ArrayController* rows() const { return m_rows; }

private:
    void validateMenuItems();

    WebsitesElementViewController* m_controller = nullptr;
    QPointer<appkit::ArrayController> m_rows;
    std::unique_ptr<ProgressSheetController> m_deleteProgressSheet;
    QPointer<QAction> m_openAction;
    QPointer<QAction> m_deleteAction;
};

// One row per page visited.
class WebsitesElementDetailedTableView : public WebsitesTableView {
    Q_OBJECT
public:
    using WebsitesTableView::WebsitesTableView;

protected:
    QList<QUrl> selectedAddresses() const override;
    QList<WebsitesElementItem*> selectedPages() const override;
};

// One row per host: opening a row opens the host by http, deleting it deletes all its pages.
class WebsiteOnlyHostsTableView : public WebsitesTableView {
    Q_OBJECT
public:
    using WebsitesTableView::WebsitesTableView;

protected:
    QList<QUrl> selectedAddresses() const override;
    QList<WebsitesElementItem*> selectedPages() const override;
};
