#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/AttributedText.h"
#include "platform/foundation/Disposable.h"
#include "platform/foundation/Error.h"

#include <QObject>
#include <QVariant>

#include <memory>

class Day;
class ImportErrorHandler;
class ImportErrorUIController;

// Whom a handler tells the remedy the user chose.
class ImportErrorHandlerDelegate {
public:
    virtual ~ImportErrorHandlerDelegate() = default;
    virtual void importErrorHandlerFoundSolution(ImportErrorHandler& handler, const QString& solution) = 0;
};

// Knows the remedies of one kind of import error, offers them through its user interface and
// tells its delegate the one chosen. An error names its handler's class; the solving sheet
// makes the handler by that name (ImportErrors::handlerClassNameKey).
class ImportErrorHandler : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    Q_INVOKABLE ImportErrorHandler() = default;
    ~ImportErrorHandler() override;

    // A new handler of the class, or none when the class makes no handler.
    static std::unique_ptr<ImportErrorHandler> make(const QMetaObject* handlerClass);

    void initWithError(const foundation::Error& error, Day* day, ImportErrorHandlerDelegate* delegate);
    // Called once after creation.
    virtual void awakeFromImport() {}

    const foundation::Error& error() const { return m_error; }
    // The error's info.
    const QVariant& userInfo() const { return m_userInfo; }
    Day* day() const { return m_day; }

    // The class of the handler's user interface; none in the base.
    virtual const QMetaObject* UIControllerClass() const { return nullptr; }
    // Made on first request, then kept.
    ImportErrorUIController* UIController();

    void finishWithSolution(const QString& solution);

    void dispose() override;

private:
    foundation::Error m_error;
    QVariant m_userInfo;
    Day* m_day = nullptr;
    ImportErrorHandlerDelegate* m_delegate = nullptr;
    std::unique_ptr<ImportErrorUIController> m_controller;
    bool m_controllerLoaded = false;
};

// A day that could not be read or imported: its remedy is to skip the whole day.
class DayImportErrorHandler : public ImportErrorHandler {
    Q_OBJECT
public:
    Q_INVOKABLE DayImportErrorHandler() = default;
    const QMetaObject* UIControllerClass() const override;
    void skipThisDay();
};

// A day whose save failed: its remedy is to skip the day.
class SaveFailedImportErrorHandler : public ImportErrorHandler {
    Q_OBJECT
public:
    Q_INVOKABLE SaveFailedImportErrorHandler() = default;
    const QMetaObject* UIControllerClass() const override;
    void skipThisDay();
};

// One kind of element of a day that could not be imported: its remedy is to leave it out.
class ElementImportErrorHandler : public ImportErrorHandler {
    Q_OBJECT
public:
    Q_INVOKABLE ElementImportErrorHandler() = default;
    const QMetaObject* UIControllerClass() const override;
    void skipThisElement();
};

// A day's text in the diary that differs from the one in the archive: keep the local text,
// take the imported one, or append the imported one to it.
class TextImportErrorHandler : public ImportErrorHandler {
    Q_OBJECT
public:
    Q_INVOKABLE TextImportErrorHandler() = default;
    void awakeFromImport() override;
    const QMetaObject* UIControllerClass() const override;

    const appkit::AttributedText& localAttributedString() const { return m_localAttributedString; }
    const appkit::AttributedText& importedAttributedString() const { return m_importedAttributedString; }

    void leaveLocalText();
    void useImportedText();
    void appendImportedText();

private:
    appkit::AttributedText m_localAttributedString;
    appkit::AttributedText m_importedAttributedString;
};
