#pragma once

#include "MacOS/daypage/lists/ElementItemTableView.h"
#include "platform/appkit/PreviewPanel.h"

#include <QMetaObject>

class MailElementViewController;

// The mail table: space and a double click preview the mail in the preview panel, which then
// follows the selection; escape closes the panel.
class MailElementTableView : public ElementItemTableView, public appkit::PreviewPanelController, public appkit::PreviewPanelDataSource {
    Q_OBJECT
public:
    explicit MailElementTableView(MailElementViewController* controller, QWidget* parent = nullptr);
    ~MailElementTableView() override;

    // Previews the row (-1: the panel's current item) when the table may control the panel.
    void showQuickLookImageAtIndex(int index);
    void openSelectedEmail();
    bool isQuickLookPreviewController() const { return m_isQuickLookPreviewController; }

    bool acceptsPreviewPanelControl(appkit::PreviewPanel& panel) override;
    void beginPreviewPanelControl(appkit::PreviewPanel& panel) override;
    void endPreviewPanelControl(appkit::PreviewPanel& panel) override;
    int numberOfPreviewItems(appkit::PreviewPanel& panel) override;
    appkit::PreviewItem previewItemAt(appkit::PreviewPanel& panel, int index) override;

    void dispose();
    // The preview panel no longer shows this table's mails.
    void endQuickLookPreview();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void selectionChangedWhilePreviewing();
    void arrangementChangedWhilePreviewing();
    int selectedRow() const;

    MailElementViewController* m_controller = nullptr;
    bool m_isQuickLookPreviewController = false;
    QMetaObject::Connection m_selectionObservation;
    QMetaObject::Connection m_arrangementObservation;
};
