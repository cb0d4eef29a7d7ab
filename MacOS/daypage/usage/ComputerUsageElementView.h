#pragma once

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <QWidget>

class ComputerUsageElement;

// The day from 00:00 to 24:00 as a filled curve of how much of each quarter hour the computer
// was in use, with the hours marked below and the four parts of the day named above. Hour labels
// are thinned to every second or third hour when the box is too narrow for all of them.
class ComputerUsageElementView : public QWidget {
    Q_OBJECT
public:
    static constexpr qreal dayTimeHeight = 20.0;

    explicit ComputerUsageElementView(QWidget* parent = nullptr);

    // Computes the slot values from the element's periods of use.
    void prepare(ComputerUsageElement* element);

    const QList<double>& usageBarHeights() const { return m_usageBarHeights; }
    // The chart area at the present size.
    QRectF barFrame() const;
    // Every how many hours a label is drawn at the present width: 1, 2 or 3.
    int hourLabelStep() const;

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutChart();
    qreal hourStringsY() const;
    void drawCurve(QPainter& painter) const;
    void drawDayTimeNames(QPainter& painter) const;
    void drawHours(QPainter& painter) const;

    QRectF m_barFrame;
    qreal m_hourWidth = 0;
    QList<double> m_usageBarHeights;
    QStringList m_hourStrings;
    QList<QSizeF> m_hourStringSizes;
    QFont m_hourStringFont;
    qreal m_allHourStringsWidthIncludingSpaces = 0;
    qreal m_everySecondHourStringsWidthIncludingSpaces = 0;
    qreal m_hourStringsY = 0;
    QFont m_dayTimeNameFont;
    QStringList m_dayTimeNames;
    QList<QSizeF> m_dayTimeNameSizes;
};
