#pragma once

#include "MacOS/collectors/framework/DaemonDataCollector.h"

// The collector of the feeling kind: it stores the feeling the user picks in the agent's status
// menu as today's, and notes when and what was picked, for the menu to show.
class DaemonFeelingDataCollector : public DaemonDataCollector {
    Q_OBJECT
public:
    static inline const QString lastSpecifyDateKey = QStringLiteral("LastSpecifyDate");
    static inline const QString lastSpecifyValueKey = QStringLiteral("LastSpecifyValue");

    Q_INVOKABLE explicit DaemonFeelingDataCollector(QObject* parent = nullptr);

    // The message name is not looked at: the payload is the feeling, an integer that the
    // framework has checked. The notes are written only when the feeling was stored.
    void menuBarMessage(const QString& message, const QVariant& object) override;
};
