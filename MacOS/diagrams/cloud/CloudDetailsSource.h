#pragma once

#include <QColor>
#include <QDateTime>
#include <QList>

#include <optional>

class CloudDiagramLayer;

// The days on which one name of a cloud occurs, for its details panel.
struct CloudDetails {
    QList<QDateTime> occurrences;
    // One per day, or none: all bars gray.
    std::optional<QList<QColor>> colors;
    QDateTime from;
    QDateTime to;
};

// Answers a cloud's question for the details of one of its names (by its index into the
// cloud's tags); none opens no panel. May raise, which also opens none.
class CloudDetailsSource {
public:
    virtual ~CloudDetailsSource();
    virtual std::optional<CloudDetails> cloudDetails(CloudDiagramLayer& layer, int tagIndex) = 0;
};
