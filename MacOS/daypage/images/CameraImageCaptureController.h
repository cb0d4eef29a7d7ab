#pragma once

#include "Core/logging/LoggingAdditions.h"

#include <QObject>
#include "CameraImageCaptureSheetController.h"
#include <QPointer>

class CameraImageViewController;
class SheetViewController;

// Takes a camera picture for the element of the view: opens the capture sheet and, when it
// ends with a picture, stores it at the end of the element and notes the time of the capture
// in the camera settings, which the agent's camera menu watches.
class CameraImageCaptureController : public QObject, public LoggingAdditions {
    Q_OBJECT
public:
    static inline const QString lastCaptureKey = QStringLiteral("LastCapture");

    explicit CameraImageCaptureController(CameraImageViewController* controller);

    void newImageForListView();
    void cameraImageElementCaptureWindowSheetDidEnd(CameraImageCaptureSheetController* sheet, int returnCode);

    // The sheet open now, if any.
    CameraImageCaptureSheetController* sheet() const { return m_sheet; }

private:
    CameraImageViewController* m_controller;
    QPointer<CameraImageCaptureSheetController> m_sheet;
};
