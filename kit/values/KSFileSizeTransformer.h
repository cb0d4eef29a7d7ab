#pragma once

#include <QMetaType>
#include <QString>
#include <QVariant>

// Shows a byte count as a short text in decimal units ("999 B", "1.5 MB"), for views that
// show sizes. One way only.
class KSFileSizeTransformer {
public:
    static QMetaType transformedValueClass() { return QMetaType::fromType<QString>(); }
    static bool allowsReverseTransformation() { return false; }

    // A number as its byte-count text; anything else (or nothing) as "0 kB".
    QVariant transformedValue(const QVariant& value) const;

    static QString bytesToInformationString(quint64 bytes);
};
