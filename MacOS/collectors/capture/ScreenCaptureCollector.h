#pragma once

#include "MacOS/collectors/framework/DaemonDataCollector.h"

// The collector of the screen-capture kind: it only stores the pictures that the agent's status
// menu captured, at the end of today's element.
class ScreenCaptureCollector : public DaemonDataCollector {
    Q_OBJECT
public:
    Q_INVOKABLE explicit ScreenCaptureCollector(QObject* parent = nullptr);

    // The message name is not looked at: the payload is the captured picture's data. A capture
    // that cannot be stored is logged and beeps; nothing of it stays in the diary.
    void menuBarMessage(const QString& message, const QVariant& object) override;
};
