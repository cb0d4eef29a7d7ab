#pragma once

#include "MailElementTableView.h"

#include "MacOS/daypage/lists/ListElementViewController.h"
#include "MacOS/shell/undo/UndoControllerDelegate.h"
#include "platform/objectstore/Predicate.h"

#include <QAction>
#include <QPointer>
#include <memory>

class MailElement;
class ProgressSheetController;

// The day's mails: previewed in the preview panel, opened in the mail program, and deleted as
// one step that can be undone.
class MailElementViewController : public ListElementViewController, public UndoControllerDelegate {
    Q_OBJECT
public:
    Q_INVOKABLE explicit MailElementViewController(QObject* parent = nullptr);
    ~MailElementViewController() override;

    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;

    MailElement* mailElement() const;
    MailElementTableView* mailTableView() const { return m_tableView; }
    QWidget* emptyView() const { return m_emptyView; }
    QWidget* dataView() const { return m_scrollView; }

    // Mails the user deleted stay, marked, and are not listed.
    static store::Predicate arrayControllerFilterPredicate();

    void deleteSelectedEmails();
    void deleteSelectedEmailsWithoutWarning();
    void openSelectedItemsInAppleMail();
    // The progress sheet of a running deletion, if it shows one.
    ProgressSheetController* deleteProgressSheet() const { return m_deleteProgressSheet.get(); }

    void deleteEmailProgress(UndoController& controller, float fraction) override;

    QAction* deleteAction() const { return m_deleteAction; }
    QAction* previewAction() const { return m_previewAction; }
    QAction* openInMailAction() const { return m_openInMailAction; }

    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool isReusable() const override { return true; }
    void bindElement() override;
    void unbindElement() override;
    QString highlightKey() const override { return QStringLiteral("File"); }
    const store::ManagedObject* highlightedObjectOfRow(int row) const override;
    QWidget* chooseVisibleView() const override;

private:
    void updateMenuItems();

    QPointer<MailElementTableView> m_tableView;
    QPointer<QWidget> m_scrollView;
    QPointer<QWidget> m_emptyView;
    QPointer<QAction> m_deleteAction;
    QPointer<QAction> m_previewAction;
    QPointer<QAction> m_openInMailAction;
    std::unique_ptr<ProgressSheetController> m_deleteProgressSheet;
};
