#pragma once

#include "DayPagination.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/PrintableView.h"
#include "platform/foundation/Disposable.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QWidget>

class Day;
class ElementContainerViewController;

// The printout of one day: the date title at the top of the first page, then one box per
// element in the order of the page layout, each with its kind's view in printing mode. It is
// laid out at twice the printed size and printed at half, so that views made for a screen page
// get twice the paper's width and print finer.
class MultiPagePrintView : public QWidget, public appkit::PrintableView, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    static constexpr float zoomFactor = 2.0f;
    static constexpr float elementSpacing = DayPagination::elementSpacing;

    explicit MultiPagePrintView(QWidget* parent = nullptr);
    ~MultiPagePrintView() override;

    // Builds a box for each element of the day.
    void initWithDay(Day* day);

    // Lays the boxes out for a page of the given printable size in points; the number of pages.
    int layOutForPrintableSize(const QSizeF& printableSize);
    // The page, 1-based, in the printout's own (doubled) coordinates.
    QRect pageRect(int page) const;

    // The printable area of the sheet, in points: the paper less its margins, divided by the
    // scaling.
    static QSizeF printableSize(const appkit::PrintInfo& info);

    PageRange knowsPageRange(const appkit::PrintInfo& info) override;
    // In printed points: half the printout's own coordinates.
    QRectF rectForPage(int page, const appkit::PrintInfo& info) override;
    void drawRect(QPainter& painter, const QRectF& rect) override;
    // The day's date.
    QString documentName() const override;

    Day* day() const { return m_day; }
    QSizeF pageSize() const { return m_pageSize; }
    QRectF titleRect() const { return m_titleRect; }
    const QList<ElementContainerViewController*>& controllers() const { return m_controllers; }
    const QList<float>& pageBeginYPos() const { return m_pageBeginYPos; }
    const QList<float>& pageEndYPos() const { return m_pageEndYPos; }

    void dispose() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Day* m_day = nullptr;
    QList<float> m_pageBeginYPos;
    QList<float> m_pageEndYPos;
    QSizeF m_pageSize;
    QList<QPointer<QWidget>> m_elementViews;
    QRectF m_titleRect;
    QList<ElementContainerViewController*> m_controllers;
};
