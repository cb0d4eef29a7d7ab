#pragma once

#include <QString>

#include <optional>

class CoreDatabase;

// Receives the reports of a store while it opens: progress without text, and one text per
// conversion step.
class CoreDatabaseDelegate {
public:
    virtual ~CoreDatabaseDelegate() = default;
    // `openingOperation` is null when the report has no text; `progress` is empty when it has none.
    virtual void database(CoreDatabase* database, const QString& openingOperation, std::optional<double> progress) = 0;
};
