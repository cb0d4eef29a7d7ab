#include "WoodClipView.h"

#include "MacOS/shell/dispose/DisposeCenter.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

WoodClipView::WoodClipView(QWidget* parent)
    : QWidget(parent)
    , m_settings(new BackgroundSettings(this))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
    connect(m_settings, &BackgroundSettings::drawingChanged, this, qOverload<>(&QWidget::update));
}

WoodClipView::~WoodClipView() = default;

void WoodClipView::setScrollView(QAbstractScrollArea* scrollView)
{
    m_scrollView = scrollView;
    if (!scrollView)
        return;
    scrollView->setViewport(this);
    // The scroll view handles its viewport's painting through an event filter; one installed
    // later runs first, so the background is drawn before the page.
    removeEventFilter(this);
    installEventFilter(this);
}

QRectF WoodClipView::documentBounds() const
{
    const QPointF offset = m_scrollView ? QPointF(m_scrollView->horizontalScrollBar()->value(), m_scrollView->verticalScrollBar()->value()) : QPointF();
    return QRectF(offset, size());
}

void WoodClipView::dispose()
{
    DisposeCenter::sharedCenter().dispose(m_settings);
}

bool WoodClipView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::Paint)
        paintBackground(static_cast<QPaintEvent*>(event)->rect());
    return QWidget::eventFilter(watched, event);
}

void WoodClipView::paintBackground(const QRect& dirty)
{
    QPainter painter(this);
    const QRectF bounds = documentBounds();
    painter.translate(-bounds.topLeft());
    const double tileTop = BackgroundDrawing::tileStartY(bounds.top(), m_settings->drawing().backgroundImage().height());
    m_settings->drawing().draw(painter, bounds, QRectF(dirty).translated(bounds.topLeft()), QPointF(bounds.left(), tileTop));
}
