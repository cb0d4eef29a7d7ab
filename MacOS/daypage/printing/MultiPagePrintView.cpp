#include "MultiPagePrintView.h"

#include "Core/model/Day.h"
#include "Core/model/Element.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/daypage/elements/ElementContainerViewController.h"
#include "MacOS/daypage/page/ElementSorter.h"
#include "MacOS/daypage/page/PageTitleDrawing.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/FrameWatcher.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPicture>

#include <cmath>

MultiPagePrintView::MultiPagePrintView(QWidget* parent)
    : QWidget(parent)
{
    setGeometry(0, 0, 100, 100);
    setAttribute(Qt::WA_DontShowOnScreen);
}

MultiPagePrintView::~MultiPagePrintView() = default;

void MultiPagePrintView::initWithDay(Day* day)
{
    m_day = day;
    if (!day)
        return;
    QList<Element*> elements = day->elements();
    ElementSorter().sortedElements(elements);
    for (Element* element : elements) {
        ElementInfo* info = ElementInfo::elementInfoForElementClass(&element->entityClass());
        if (!info) {
            error(QStringLiteral("unable to get the elementinfo object for the element '%@'"), element);
            continue;
        }
        auto* controller = new ElementContainerViewController(info, element, this);
        controller->setIsPrinting(true);
        QWidget* box = controller->view();
        box->setParent(this);
        m_elementViews.append(box);
        m_controllers.append(controller);
    }
}

QSizeF MultiPagePrintView::printableSize(const appkit::PrintInfo& info)
{
    const float scaling = float(info.scalingFactor > 0 ? info.scalingFactor : 1.0);
    const float width = float(info.paperSize.width() - info.margins.left() - info.margins.right());
    const float height = float(info.paperSize.height() - info.margins.top() - info.margins.bottom());
    return QSizeF(width / scaling, height / scaling);
}

MultiPagePrintView::PageRange MultiPagePrintView::knowsPageRange(const appkit::PrintInfo& info)
{
    return PageRange{1, layOutForPrintableSize(printableSize(info))};
}

int MultiPagePrintView::layOutForPrintableSize(const QSizeF& printableSize)
{
    m_pageSize = QSizeF(float(printableSize.width()) * zoomFactor, float(printableSize.height()) * zoomFactor);
    const int width = int(std::lround(m_pageSize.width()));
    // The boxes lay themselves out again for the page's width, which may change their heights.
    QList<float> heights;
    for (const QPointer<QWidget>& box : std::as_const(m_elementViews)) {
        if (box)
            appkit::setFrameSize(box, QSize(width, box->height()));
    }
    for (const QPointer<QWidget>& box : std::as_const(m_elementViews))
        heights.append(box ? float(box->height()) : 0.0f);

    m_titleRect = QRectF(0, 0, m_pageSize.width(), PageTitleDrawing::requiredHeight());
    const DayPagination::Pages pages = DayPagination::paginate(float(m_pageSize.height()), heights);
    for (qsizetype i = 0; i < m_elementViews.size(); ++i) {
        if (QWidget* box = m_elementViews.at(i))
            appkit::setFrameOrigin(box, QPoint(0, int(std::lround(pages.elementTops.at(i)))));
    }
    m_pageBeginYPos = pages.pageTops;
    m_pageEndYPos = pages.pageBottoms;
    appkit::setFrameSize(this, QSize(width, int(std::ceil(pages.totalHeight))));
    return pages.pageCount();
}

QRect MultiPagePrintView::pageRect(int page) const
{
    if (page < 1 || page > m_pageBeginYPos.size())
        return {};
    const float top = m_pageBeginYPos.at(page - 1);
    const float bottom = m_pageEndYPos.at(page - 1);
    return appkit::roundedFrame(QRectF(0, top, m_pageSize.width(), bottom - top));
}

QRectF MultiPagePrintView::rectForPage(int page, const appkit::PrintInfo&)
{
    const QRect rect = pageRect(page);
    return QRectF(rect.x() / zoomFactor, rect.y() / zoomFactor, rect.width() / zoomFactor, rect.height() / zoomFactor);
}

void MultiPagePrintView::drawRect(QPainter& painter, const QRectF& rect)
{
    // Everything is drawn at twice its printed size. A widget rendered straight onto a printer
    // goes through a bitmap of the page; recorded as drawing commands and played back onto the
    // printer, text stays text and pictures keep their own resolution.
    const QRect source = QRectF(rect.topLeft() * zoomFactor, rect.size() * zoomFactor).toAlignedRect();
    QPicture page;
    QPainter recorder(&page);
    render(&recorder, QPoint(), QRegion(source), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    recorder.end();
    painter.save();
    painter.scale(1.0 / zoomFactor, 1.0 / zoomFactor);
    painter.translate(source.topLeft());
    // A picture plays at the resolution of the device it plays on; the painter maps the
    // printout's own units already.
    if (const QPaintDevice* device = painter.device(); device && device->logicalDpiX() > 0 && device->logicalDpiY() > 0)
        painter.scale(qreal(page.logicalDpiX()) / device->logicalDpiX(), qreal(page.logicalDpiY()) / device->logicalDpiY());
    painter.drawPicture(QPointF(0, 0), page);
    painter.restore();
}

QString MultiPagePrintView::documentName() const
{
    // The name a printout to a file is offered under; dates never hold a sign that file names
    // cannot.
    return m_day ? m_day->date().toUTC().date().toString(Qt::ISODate) : QString();
}

void MultiPagePrintView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::white);
    if (m_day && event->rect().intersects(m_titleRect.toAlignedRect()))
        PageTitleDrawing::drawDate(painter, m_day->date(), m_titleRect);
}

void MultiPagePrintView::dispose()
{
    DisposeCenter& center = DisposeCenter::sharedCenter();
    for (ElementContainerViewController* controller : std::as_const(m_controllers))
        center.dispose(controller);
    m_controllers.clear();
    m_elementViews.clear();
}
