#include "CameraImageCaptureController.h"

#include "CameraImageCaptureSheetController.h"
#include "CameraImageViewController.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/model/CameraImageElement.h"
#include "Core/model/CameraImageElementItem.h"
#include "MacOS/collectors/images/CameraImageHelper.h"
#include "MacOS/shell/sheets/SheetManager.h"
#include "platform/appkit/Beep.h"
#include "platform/foundation/Range.h"
#include "platform/objectstore/Context.h"

#include <QWidget>

CameraImageCaptureController::CameraImageCaptureController(CameraImageViewController* controller)
    : m_controller(controller)
{
}

void CameraImageCaptureController::newImageForListView()
{
    if (m_sheet)
        return;
    QWidget* window = m_controller->view() ? m_controller->view()->window() : nullptr;
    m_sheet = new CameraImageCaptureSheetController(m_controller->configuration());
    QPointer<CameraImageCaptureController> self = this;
    SheetManager::currentSheetManager().beginSheet(m_sheet, window, [self](SheetViewController* sheet, int returnCode, void*) {
        if (self)
            self->cameraImageElementCaptureWindowSheetDidEnd(qobject_cast<CameraImageCaptureSheetController*>(sheet), returnCode);
    });
}

void CameraImageCaptureController::cameraImageElementCaptureWindowSheetDidEnd(CameraImageCaptureSheetController* sheet, int returnCode)
{
    if (returnCode != 1 || !sheet)
        return;
    const QByteArray data = sheet->capturedImageData();
    if (data.isEmpty()) {
        appkit::beep();
        return;
    }
    auto* element = dynamic_cast<CameraImageElement*>(m_controller->element());
    if (!element || !CameraImageHelper::createElement(element, data, foundation::NotFound)) {
        error(QStringLiteral("unable to create item"));
        return;
    }
    if (ElementConfigurationNode* configuration = m_controller->configuration())
        configuration->setValue(DateAdditions::currentDiaryDate(), lastCaptureKey);
    if (store::Context* context = element->managedObjectContext())
        context->processPendingChanges();
}
