#pragma once

#include "ImportedDay.h"

#include "platform/foundation/Error.h"

#include <QDateTime>

class Importer;

// Whom an import tells its progress, each day that failed (with its error and its files kept
// for another attempt) and its end: completion, or failure of the stream. Called on the main
// thread; the delegate must not delete the importer from inside a call.
class ImporterDelegate {
public:
    virtual ~ImporterDelegate() = default;
    // The fraction of the whole import, 0 to 1, and the date of the day at hand.
    virtual void importerProceeded(Importer& importer, double fraction, const QDateTime& date) = 0;
    virtual void importerEncounteredErrorForDay(Importer& importer, const ImportedDayPointer& day) = 0;
    virtual void importerFailed(Importer& importer, const foundation::Error& error) = 0;
    virtual void importerCompleted(Importer& importer) = 0;
};
