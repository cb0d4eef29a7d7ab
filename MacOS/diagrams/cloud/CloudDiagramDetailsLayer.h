#pragma once

#include "platform/appkit/layers/Layer.h"

#include <QColor>
#include <QDateTime>
#include <QPointer>

#include <optional>

#include "CloudDiagramDetailsTimelineLayer.h"

#include "platform/appkit/layers/TextLayer.h"

// The panel a click on a cloud's name opens: the name, the range's first and last date and a
// timeline of the days on which the name occurs. It pops up when added; nothing else of it
// animates.
class CloudDiagramDetailsLayer : public appkit::Layer {
    Q_OBJECT
public:
    static constexpr QSizeF panelSize{400, 150};
    static constexpr double popDuration = 0.75;

    explicit CloudDiagramDetailsLayer(QObject* parent = nullptr);

    QString title() const;
    void setTitle(const QString& title);
    QDateTime from() const { return m_from; }
    void setFrom(const QDateTime& from);
    QDateTime to() const { return m_to; }
    void setTo(const QDateTime& to);
    const QList<QDateTime>& occurrences() const;
    void setOccurrences(const QList<QDateTime>& occurrences);
    const std::optional<QList<QColor>>& colors() const;
    void setColors(const std::optional<QList<QColor>>& colours);

    appkit::TextLayer* titleTextLayer() const { return m_titleTextLayer; }
    appkit::TextLayer* fromDateTextLayer() const { return m_fromDateTextLayer; }
    appkit::TextLayer* toDateTextLayer() const { return m_toDateTextLayer; }
    CloudDiagramDetailsTimelineLayer* timelineLayer() const { return m_timelineLayer; }

    void layoutSublayers() override;
    appkit::LayerAction actionForKey(const QString& key) override;

private:
    static QString shortDate(const QDateTime& date);

    QPointer<appkit::TextLayer> m_titleTextLayer;
    QPointer<appkit::TextLayer> m_fromDateTextLayer;
    QPointer<appkit::TextLayer> m_toDateTextLayer;
    QDateTime m_from;
    QDateTime m_to;
    QPointer<CloudDiagramDetailsTimelineLayer> m_timelineLayer;
};
