#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/WindowController.h"

#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include "MacOS/shell/controls/AutoHeightTextField.h"

class DiaryDatabasePasswordWindowController;

class DiaryDatabasePasswordWindowControllerDelegate {
public:
    virtual ~DiaryDatabasePasswordWindowControllerDelegate() = default;
    // True when the password fits the store.
    virtual bool passwordWindowControllerTryPassword(DiaryDatabasePasswordWindowController* controller, const QString& password) = 0;
    virtual void passwordWindowControllerCanceled(DiaryDatabasePasswordWindowController* controller) = 0;
};

// The window that asks for the diary's password before the store is loaded. A wrong password
// is said in a sheet and the window stays for another try; closing the window gives up. The
// entry is emptied after every try.
class DiaryDatabasePasswordWindowController : public appkit::WindowController, public LoggingAdditions {
    Q_OBJECT
public:
    explicit DiaryDatabasePasswordWindowController(DiaryDatabasePasswordWindowControllerDelegate* delegate, QObject* parent = nullptr);
    ~DiaryDatabasePasswordWindowController() override;

    void ok();
    void cancel();
    void dispose() override;
    bool isDisposed() const { return m_disposed; }

    QLineEdit* textField() const { return m_textField; }
    QProgressBar* progressIndicator() const { return m_progressIndicator; }
    AutoHeightTextField* descriptionTextField() const { return m_descriptionTextField; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

protected:
    appkit::Window* loadWindow() override;
    void windowDidLoad() override;

private:
    void awakeFromNib();

    DiaryDatabasePasswordWindowControllerDelegate* m_delegate;
    QPointer<QLineEdit> m_textField;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<AutoHeightTextField> m_descriptionTextField;
    QPointer<QPushButton> m_okButton;
    QPointer<QPushButton> m_cancelButton;
    bool m_disposed = false;
};
