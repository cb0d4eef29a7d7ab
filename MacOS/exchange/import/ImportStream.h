#pragma once

#include "ImportedDay.h"

#include "platform/foundation/Error.h"

#include <QDateTime>

class ImportStream;

// Whom an import stream tells what it read. Called on the main thread.
class ImportStreamDelegate {
public:
    virtual ~ImportStreamDelegate() = default;
    virtual void importStreamOpened(ImportStream& stream, quint64 numberOfDays) = 0;
    virtual void importStreamOpenFailed(ImportStream& stream, const foundation::Error& error) = 0;
    // The fraction of the day being read, 0 to 1.
    virtual void importStreamProceeded(ImportStream& stream, const QDateTime& date, double fraction) = 0;
    virtual void importStreamReadDay(ImportStream& stream, const ImportedDayPointer& day) = 0;
    virtual void importStreamReadFailed(ImportStream& stream, const foundation::Error& error) = 0;
};

// Where the days of an import come from: an archive, or the days that failed before. open() is
// answered by importStreamOpened() with the number of days, or importStreamOpenFailed(); each
// read() by exactly one importStreamReadDay() or importStreamReadFailed(). A stream may answer
// before the call returns.
class ImportStream {
public:
    virtual ~ImportStream() = default;

    virtual void open() = 0;
    virtual void read() = 0;
    virtual void cancel() = 0;

    virtual ImportStreamDelegate* streamDelegate() const = 0;
    virtual void setStreamDelegate(ImportStreamDelegate* delegate) = 0;
};
