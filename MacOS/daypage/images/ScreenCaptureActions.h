#pragma once

#include "ScreenCapturePopUpButton.h"

#include "Core/logging/LoggingAdditions.h"

#include <QObject>

class ScreenCaptureElementItem;
class ScreenCaptureElementViewController;

// Takes the captures of the screen-capture element's controls: the whole main screen, or one
// display chosen in the menu. The picture goes to the end of the element; the time is noted in
// the screen-capture settings once the capture was stored.
class ScreenCaptureActions : public QObject, public ScreenCapturePopUpButtonDelegate, public LoggingAdditions {
    Q_OBJECT
public:
    static inline const QString lastCaptureKey = QStringLiteral("LastCapture");

    explicit ScreenCaptureActions(ScreenCaptureElementViewController* controller);

    void captureMainScreen();
    void captureScreen(const QRectF& rect) override;

private:
    void captured(ScreenCaptureElementItem* item);

    ScreenCaptureElementViewController* m_controller;
};
