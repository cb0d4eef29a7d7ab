#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/shell/layout/LayoutManager.h"
#include "platform/foundation/Disposable.h"

#include <QButtonGroup>
#include <QLabel>
#include <QObject>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QWidget>

#include <memory>

class ImportErrorHandler;

// The user interface of one error handler: a content view that explains the error, shown in
// the solving sheet for the innermost handler of a path, and an accessory view with the
// handler's remedy, placed in the sheet's bar for every handler of the path.
class ImportErrorUIController : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    Q_INVOKABLE ImportErrorUIController() = default;

    static std::unique_ptr<ImportErrorUIController> make(const QMetaObject* controllerClass, ImportErrorHandler* handler);

    ImportErrorHandler* handler() const { return m_handler; }
    // Called when the sheet first shows the controller.
    virtual void awakeFromImport() {}

    void dispose() override {}

private:
    ImportErrorHandler* m_handler = nullptr;
};

// The controllers whose views are made from an interface named by `nibName`, on first request.
// The views belong to the controller and go with it.
class ImportErrorMacOSUIController : public ImportErrorUIController {
    Q_OBJECT
public:
    ~ImportErrorMacOSUIController() override;

    const QString& nibName() const { return m_nibName; }
    void setNibName(const QString& nibName) { m_nibName = nibName; }

    QWidget* contentView();
    // Loads the content first: both come from the same interface.
    QWidget* accessoryView();

    void dispose() override;

protected:
    ImportErrorMacOSUIController() = default;
    // Makes the two views of the interface `nibName`; false for an interface this controller
    // does not know.
    virtual bool loadInterface(QWidget*& contentView, QWidget*& accessoryView) = 0;
    QString text(const char* key) const;

private:
    void loadContentView();

    QString m_nibName;
    QPointer<QWidget> m_contentView;
    QPointer<QWidget> m_accessoryView;
    bool m_loaded = false;
};

// An error explained by its title, with its whole tree under a details button, and one button
// with the remedy.
class DetailsImportErrorMacOSUIController : public ImportErrorMacOSUIController {
    Q_OBJECT
public:
    QLabel* titleTextField() const { return m_titleTextField; }
    QPushButton* detailsButton() const { return m_detailsButton; }
    QWidget* detailsScrollView() const { return m_detailsScrollView; }
    QTextEdit* detailsTextView() const { return m_detailsTextView; }
    QPushButton* skipButton() const { return m_skipButton; }

    void showDetails();
    virtual void skip() = 0;

    void dispose() override;

protected:
    DetailsImportErrorMacOSUIController() = default;
    bool loadInterface(QWidget*& contentView, QWidget*& accessoryView) override;
    // The texts the interface shows; the element's fills in its kind.
    virtual QString titleText() const;
    virtual QString skipButtonText() const;
    virtual QString interfaceName() const = 0;

private:
    QPointer<QLabel> m_titleTextField;
    QPointer<QPushButton> m_detailsButton;
    QPointer<QWidget> m_detailsScrollView;
    QPointer<QTextEdit> m_detailsTextView;
    QPointer<QPushButton> m_skipButton;
    std::unique_ptr<LayoutManager> m_layoutManager;
};

class DayImportErrorMacOSUIController : public DetailsImportErrorMacOSUIController {
    Q_OBJECT
public:
    Q_INVOKABLE DayImportErrorMacOSUIController() = default;
    void awakeFromImport() override;
    void skip() override;

protected:
    QString interfaceName() const override { return QStringLiteral("DayImportErrorMacOSUI"); }
};

class SaveFailedImportErrorMacOSUIController : public DetailsImportErrorMacOSUIController {
    Q_OBJECT
public:
    Q_INVOKABLE SaveFailedImportErrorMacOSUIController() = default;
    void awakeFromImport() override;
    void skip() override;

protected:
    QString interfaceName() const override { return QStringLiteral("SaveFailedImportErrorMacOSUI"); }
};

class ElementImportErrorMacOSUIController : public DetailsImportErrorMacOSUIController {
    Q_OBJECT
public:
    Q_INVOKABLE ElementImportErrorMacOSUIController() = default;
    void awakeFromImport() override;
    void skip() override;

    // The kind's title, "Unknown" for a kind the registry lacks.
    QString elementTitle() const;

protected:
    QString interfaceName() const override { return QStringLiteral("ElementImportErrorMacOSUI"); }
    QString titleText() const override;
    QString skipButtonText() const override;
};

// Both texts side by side and the choice among keeping, replacing and appending.
class TextImportErrorMacOSUIController : public ImportErrorMacOSUIController {
    Q_OBJECT
public:
    // The tags of the choices.
    enum Choice { KeepLocal = 0, UseImported = 1, Append = 2 };

    Q_INVOKABLE TextImportErrorMacOSUIController() = default;
    void awakeFromImport() override;

    QTextEdit* localTextView() const { return m_localTextView; }
    QTextEdit* importedTextView() const { return m_importedTextView; }
    QButtonGroup* matrix() const { return m_matrix; }
    QPushButton* okButton() const { return m_okButton; }

    void ok();

protected:
    bool loadInterface(QWidget*& contentView, QWidget*& accessoryView) override;

private:
    QPointer<QTextEdit> m_localTextView;
    QPointer<QTextEdit> m_importedTextView;
    QPointer<QButtonGroup> m_matrix;
    QPointer<QPushButton> m_okButton;
};
