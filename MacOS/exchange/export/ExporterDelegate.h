#pragma once

#include "platform/foundation/Error.h"

#include <QDateTime>

class Exporter;

// Whom an export tells its progress and its outcome, exactly one of failure and success.
// Called on the main thread; the delegate must not delete the exporter from inside a call.
class ExporterDelegate {
public:
    virtual ~ExporterDelegate() = default;
    virtual void exporterFailed(Exporter& exporter, const foundation::Error& error) = 0;
    // The fraction of the whole export, 0 to 1, and the date of the day being written (null
    // once the last day is done).
    virtual void exporterProceeded(Exporter& exporter, double fraction, const QDateTime& date) = 0;
    virtual void exporterSucceeded(Exporter& exporter) = 0;
};
