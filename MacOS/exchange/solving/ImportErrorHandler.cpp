#include "ImportErrorHandler.h"

#include "ImportErrorUIController.h"

#include "MacOS/exchange/import/ImportErrors.h"

#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/foundation/ClassRegistry.h"

ImportErrorHandler::~ImportErrorHandler() = default;

std::unique_ptr<ImportErrorHandler> ImportErrorHandler::make(const QMetaObject* handlerClass)
{
    if (!foundation::ClassRegistry::isSubclass(handlerClass, &ImportErrorHandler::staticMetaObject))
        return nullptr;
    return std::unique_ptr<ImportErrorHandler>(qobject_cast<ImportErrorHandler*>(handlerClass->newInstance()));
}

void ImportErrorHandler::initWithError(const foundation::Error& error, Day* day, ImportErrorHandlerDelegate* delegate)
{
    m_error = error;
    m_userInfo = ImportErrors::info(error);
    m_day = day;
    m_delegate = delegate;
}

ImportErrorUIController* ImportErrorHandler::UIController()
{
    if (!m_controllerLoaded) {
        m_controllerLoaded = true;
        if (const QMetaObject* controllerClass = UIControllerClass())
            m_controller = ImportErrorUIController::make(controllerClass, this);
    }
    return m_controller.get();
}

void ImportErrorHandler::finishWithSolution(const QString& solution)
{
    if (m_delegate)
        m_delegate->importErrorHandlerFoundSolution(*this, solution);
}

void ImportErrorHandler::dispose()
{
    DisposeCenter::sharedCenter().disposeRef(&m_controller);
}

const QMetaObject* DayImportErrorHandler::UIControllerClass() const
{
    return &DayImportErrorMacOSUIController::staticMetaObject;
}

void DayImportErrorHandler::skipThisDay()
{
    finishWithSolution(ImportErrors::skipDaySolution);
}

const QMetaObject* SaveFailedImportErrorHandler::UIControllerClass() const
{
    return &SaveFailedImportErrorMacOSUIController::staticMetaObject;
}

void SaveFailedImportErrorHandler::skipThisDay()
{
    finishWithSolution(ImportErrors::skipDaySolution);
}

const QMetaObject* ElementImportErrorHandler::UIControllerClass() const
{
    return &ElementImportErrorMacOSUIController::staticMetaObject;
}

void ElementImportErrorHandler::skipThisElement()
{
    finishWithSolution(ImportErrors::skipElementSolution);
}

void TextImportErrorHandler::awakeFromImport()
{
    const QVariantMap texts = userInfo().toMap();
    m_localAttributedString = texts.value(ImportErrors::localTextInfoKey).value<appkit::AttributedText>();
    m_importedAttributedString = texts.value(ImportErrors::importedTextInfoKey).value<appkit::AttributedText>();
}

const QMetaObject* TextImportErrorHandler::UIControllerClass() const
{
    return &TextImportErrorMacOSUIController::staticMetaObject;
}

void TextImportErrorHandler::leaveLocalText()
{
    finishWithSolution(ImportErrors::useLocalTextSolution);
}

void TextImportErrorHandler::useImportedText()
{
    finishWithSolution(ImportErrors::useImportedTextSolution);
}

void TextImportErrorHandler::appendImportedText()
{
    finishWithSolution(ImportErrors::appendImportedTextSolution);
}
