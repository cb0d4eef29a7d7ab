#pragma once

#include "MacOS/collectors/framework/DaemonDataCollector.h"

// The collector of the camera-image kind: it stores the pictures the agent's status menu took
// with the camera at the end of today's element.
class DaemonCameraImageDataCollector : public DaemonDataCollector {
    Q_OBJECT
public:
    static inline const QString lastCaptureKey = QStringLiteral("LastCapture");

    Q_INVOKABLE explicit DaemonCameraImageDataCollector(QObject* parent = nullptr);

    // The message name is not looked at: the payload is the picture's JPEG data. "LastCapture"
    // is set only when the picture was stored; otherwise it beeps and logs.
    void menuBarMessage(const QString& message, const QVariant& object) override;
};
