#pragma once

#include "MacOS/shell/controls/AutoWidthButton.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"
#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/ViewController.h"

#include <QLabel>
#include <QPointer>

#include <memory>

class LayoutManager;
class SheetViewController;

// The database pane: whether the diary asks for a password when it is opened, the sheets that
// add, change or remove that password, and the request to delete the whole diary, which the
// application delegate confirms and carries out. The pane keeps no password: each sheet's
// entry goes straight to the database controller.
class DatabasePreferenceViewController : public appkit::ViewController, public LoggingAdditions {
    Q_OBJECT
public:
    static inline const QString deleteDatabaseNotificationName = QStringLiteral("DiaryNotificationName_DeleteDatabase");

    explicit DatabasePreferenceViewController(DiaryDatabaseController* databaseController, QObject* parent = nullptr);
    ~DatabasePreferenceViewController() override;

    DiaryDatabaseController* databaseController() const { return m_databaseController; }

    // Shows whether the diary asks for a password, and enables the buttons that fit.
    void updatePasswordProtectionState();

    // Button actions.
    void addPassword();
    void changePassword();
    void removePassword();
    void deleteDatabase();

    QLabel* statusTextField() const { return m_statusTextField; }
    AutoWidthButton* changePasswordButton() const { return m_changePasswordButton; }
    AutoWidthButton* addPasswordButton() const { return m_addPasswordButton; }
    AutoWidthButton* removePasswordButton() const { return m_removePasswordButton; }
    AutoWidthButton* deleteDatabaseButton() const { return m_deleteDatabaseButton; }
    QLabel* deleteDatabaseTextField() const { return m_deleteDatabaseTextField; }
    LayoutManager* layoutManager() const { return m_layoutManager.get(); }

    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void awakeFromNib();
    void constrainControls();
    void beginSheet(SheetViewController* sheet, std::function<void(SheetViewController*, int)> ended);
    void passwordSheetDidEnd(SheetViewController* sheet);

    QPointer<DiaryDatabaseController> m_databaseController;
    bool m_awaked = false;
    std::unique_ptr<LayoutManager> m_layoutManager;
    QPointer<QLabel> m_statusTextField;
    QPointer<AutoWidthButton> m_changePasswordButton;
    QPointer<AutoWidthButton> m_addPasswordButton;
    QPointer<AutoWidthButton> m_removePasswordButton;
    QPointer<AutoWidthButton> m_deleteDatabaseButton;
    QPointer<QLabel> m_deleteDatabaseTextField;
    bool m_disposed = false;
};
