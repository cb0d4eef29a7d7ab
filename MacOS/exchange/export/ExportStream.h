#pragma once

#include "ExporterFile.h"

#include "platform/foundation/Error.h"
#include "platform/xml/XmlDocument.h"

#include <QDateTime>
#include <QList>

class ExportStream;

// Whom an export stream tells how the day it writes goes. Called on the main thread, from the
// stream's own steps.
class ExportStreamDelegate {
public:
    virtual ~ExportStreamDelegate() = default;
    virtual void exportStreamFailed(ExportStream& stream, const foundation::Error& error) = 0;
    // The fraction of the current day, 0 to 1.
    virtual void exportStreamProceeded(ExportStream& stream, double fraction) = 0;
    virtual void exportStreamSucceeded(ExportStream& stream) = 0;
    // After commit(): the archive is complete and in its place, or it failed and nothing at the
    // archive's path was changed.
    virtual void exportStreamCommitted(ExportStream& stream, const foundation::Error& failure) = 0;
};

// Where the days of an export go, one day at a time: after open(), each writeDay() is answered
// by exactly one exportStreamSucceeded() or exportStreamFailed(); after the last day, commit()
// puts the archive in place and is answered by exportStreamCommitted(). cancel() stops at
// once; a stream that is cancelled or fails before its commit leaves the archive's path as it
// found it.
class ExportStream {
public:
    virtual ~ExportStream() = default;

    virtual bool open(foundation::Error* error) = 0;
    // Ignored while the stream has no delegate.
    virtual void writeDay(const QDateTime& date, xml::Document metadata, QList<ExporterFile> files) = 0;
    virtual void commit() = 0;
    virtual void cancel() = 0;

    virtual ExportStreamDelegate* streamDelegate() const = 0;
    virtual void setStreamDelegate(ExportStreamDelegate* delegate) = 0;
};
