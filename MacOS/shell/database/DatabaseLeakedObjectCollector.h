#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QObject>
#include <QPointer>

namespace store {
class Context;
}

// Deletes the topics, places and persons that no element item refers to any more.
class DatabaseLeakedObjectCollector : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    explicit DatabaseLeakedObjectCollector(store::Context* context, QObject* parent = nullptr);
    ~DatabaseLeakedObjectCollector() override;

    // Saves first, deletes what no item refers to and saves again; a failed save drops the
    // deletions. The number of objects deleted.
    int collect();

    void dispose() override;

private:
    QPointer<store::Context> m_context;
};
