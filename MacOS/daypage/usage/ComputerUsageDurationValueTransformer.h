#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

// A duration in seconds as a short text in its largest whole unit: "2 Days", "1 Hours",
// "5 Minutes", "30 Seconds"; nothing under one second. One way only.
class ComputerUsageDurationValueTransformer {
public:
    static inline const QString tableName = QStringLiteral("ComputerUsageDurationValueTransformer");

    static QMetaType transformedValueClass() { return QMetaType::fromType<QString>(); }
    static bool allowsReverseTransformation() { return false; }
    QVariant transformedValue(const QVariant& value) const;
};
