#pragma once

#include "platform/appkit/layers/Layer.h"

#include <QColor>
#include <QDateTime>

#include <optional>

// A line from the first to the last day of a range with a bar for every day on which a name
// occurs: one day wide, at least one point; coloured as given, else gray.
class CloudDiagramDetailsTimelineLayer : public appkit::Layer {
    Q_OBJECT
public:
    // The base line's height above the bottom edge, and the end marks' height.
    static constexpr double baseLine = 10.5;
    static constexpr double markHeight = 21;

    explicit CloudDiagramDetailsTimelineLayer(QObject* parent = nullptr);

    const QList<QDateTime>& occurrences() const { return m_occurrences; }
    void setOccurrences(const QList<QDateTime>& occurrences);
    const std::optional<QList<QColor>>& colors() const { return m_colors; }
    void setColors(const std::optional<QList<QColor>>& colours);
    QDateTime from() const { return m_from; }
    void setFrom(const QDateTime& from);
    QDateTime to() const { return m_to; }
    void setTo(const QDateTime& to);

    // The bars in the layer's coordinates, ascending by day, with their colours.
    struct Bar {
        QRectF rect;
        QColor color;
    };
    QList<Bar> bars() const;

    void drawInContext(QPainter& painter) override;

private:
    QList<QDateTime> m_occurrences;
    std::optional<QList<QColor>> m_colors;
    QDateTime m_from;
    QDateTime m_to;
};
