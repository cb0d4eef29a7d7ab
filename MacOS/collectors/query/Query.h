#pragma once

#include "platform/foundation/Error.h"

#include <QDateTime>
#include <QVariantList>

class QueryDelegate;

// A source that reports what it finds in batches, each with the position it has reached once
// the batch is stored, and then waits for resume() before it goes on. The delegate stores the
// items, keeps the position only after its store has committed them, and calls resume().
class Query {
public:
    virtual ~Query() = default;

    virtual void setDelegate(QueryDelegate* delegate) = 0;
    virtual QueryDelegate* delegate() const = 0;
    // Starts at the position; a position in the future starts at the present moment.
    virtual void startFromDate(const QDateTime& date) = 0;
    virtual void resume() = 0;
    // Nothing is reported after stop(), also of what was on its way.
    virtual void stop() = 0;
};

// Whom a query reports to, on the thread that started it.
class QueryDelegate {
public:
    virtual ~QueryDelegate() = default;

    virtual void queryEncounteredError(Query& query, const foundation::Error& error) = 0;
    // The items (there may be none) and the position reached once they are stored.
    virtual void queryFoundItems(Query& query, const QVariantList& items, const QDateTime& suspendedAtDate) = 0;
};
