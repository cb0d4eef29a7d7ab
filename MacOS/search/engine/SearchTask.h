#pragma once

#include "platform/objectstore/ObjectID.h"

#include <QSet>

class Search;

// One registered search of the engine's task table.
struct SearchTask {
    Search* search = nullptr;               // in the main context
    store::ObjectID objectID;               // permanent; the key in the table
    QSet<store::ObjectID> result;           // the days of the last evaluation (main thread)
    bool applied = false;                   // the search's days were set from a result
    qint32 count = 0;                       // registrations not yet ended
};
