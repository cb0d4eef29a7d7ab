#include "PageView.h"

#include "PageTitleDrawing.h"

#include "platform/appkit/FrameWatcher.h"
#include "platform/appkit/InterfaceImages.h"

#include <QPaintEvent>
#include <QPainter>

#include <cmath>

namespace {

using appkit::InterfaceImages::named;

struct ShadowImages {
    QImage right, left, top, bottom, bottomLeft, bottomRight, topLeft, topRight;
};

// Made once for every page.
const ShadowImages& shadowImages()
{
    static const ShadowImages images{named("PageShadowRight"),      named("PageShadowLeft"),        named("PageShadowTop"),
                                     named("PageShadowBottom"),     named("PageShadowBottomLeft"),  named("PageShadowBottomRight"),
                                     named("PageShadowTopLeft"),    named("PageShadowTopRight")};
    return images;
}

} // namespace

PageGeometry PageGeometry::forBounds(const QRectF& bounds, std::optional<double> contentHeight, double titleHeight, const ShadowSizes& shadows)
{
    PageGeometry page;
    const double sheetWidth = std::max(std::min(bounds.width() - outerMargin - outerMargin, maximumSheetWidth), minimumSheetWidth);
    const double writingWidth = sheetWidth - paperMargin - paperMargin;
    const double content = contentHeight ? std::trunc(*contentHeight) : contentHeightWithoutContent;
    const double writingHeight = std::max(titleHeight + content, minimumWritingHeight);
    const double sheetHeight = writingHeight + paperMargin + paperMargin;

    const double sheetY = bounds.y() + outerMargin;
    const double titleY = sheetY + paperMargin;
    const double writingY = titleY + titleHeight;
    const double writingX = bounds.x() + bounds.width() * 0.5 - writingWidth * 0.5;

    page.pageFrame = QRectF(writingX - paperMargin, sheetY, sheetWidth, sheetHeight);
    page.pageBounds = QRectF(writingX, writingY, writingWidth, writingHeight);
    page.titleRect = QRectF(writingX, titleY, writingWidth, titleHeight);
    page.contentFrame = QRectF(writingX, writingY, writingWidth, content);

    const QRectF& s = page.pageFrame;
    page.rightShadow = QRectF(s.right(), s.y() + shadows.topRight.height() / 2, shadows.rightWidth,
                              s.height() - shadows.topRight.height() / 2 - shadows.bottomRight.height() / 2);
    page.leftShadow = QRectF(s.x() - shadows.leftWidth, s.y() + shadows.topLeft.height() / 2, shadows.leftWidth,
                             s.height() - shadows.topLeft.height() / 2 - shadows.bottomLeft.height() / 2);
    page.topShadow = QRectF(s.x() + shadows.topLeft.width() / 2, s.y() - shadows.topHeight,
                            s.width() - shadows.topLeft.width() / 2 - shadows.topRight.width() / 2, shadows.topHeight);
    page.bottomShadow = QRectF(s.x() + shadows.bottomLeft.width() / 2, s.bottom(),
                               s.width() - shadows.bottomLeft.width() / 2 - shadows.bottomRight.width() / 2, shadows.bottomHeight);
    const auto corner = [](const QPointF& centre, const QSizeF& size) { return QRectF(centre - QPointF(size.width() / 2, size.height() / 2), size); };
    page.bottomRightShadow = corner(s.bottomRight(), shadows.bottomRight);
    page.bottomLeftShadow = corner(s.bottomLeft(), shadows.bottomLeft);
    page.topRightShadow = corner(s.topRight(), shadows.topRight);
    page.topLeftShadow = corner(s.topLeft(), shadows.topLeft);

    page.height = sheetHeight + outerMargin + outerMargin;
    return page;
}

PageView::PageView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("PageView"));
    m_ownObservation = connect(appkit::FrameWatcher::of(this), &appkit::FrameWatcher::frameChanged, this, [this] {
        if (!m_layouting)
            updateLayout();
    });
}

PageView::~PageView() = default;

const PageGeometry::ShadowSizes& PageView::shadowSizes()
{
    static const PageGeometry::ShadowSizes sizes = [] {
        const ShadowImages& images = shadowImages();
        PageGeometry::ShadowSizes result;
        result.rightWidth = images.right.width();
        result.leftWidth = images.left.width();
        result.topHeight = images.top.height();
        result.bottomHeight = images.bottom.height();
        result.bottomLeft = images.bottomLeft.size();
        result.bottomRight = images.bottomRight.size();
        result.topLeft = images.topLeft.size();
        result.topRight = images.topRight.size();
        return result;
    }();
    return sizes;
}

void PageView::setDate(const QDateTime& date)
{
    m_date = date;
    updateLayout();
}

void PageView::setContentView(QWidget* view)
{
    disconnect(m_contentObservation);
    m_contentView = view;
    if (view) {
        view->setParent(this);
        view->show();
        observeContentFrame();
    }
    updateLayout();
}

void PageView::observeContentFrame()
{
    m_contentObservation = connect(appkit::FrameWatcher::of(m_contentView), &appkit::FrameWatcher::frameChanged, this, &PageView::viewFrameDidChangeNotification);
}

void PageView::viewFrameDidChangeNotification()
{
    updateLayout();
}

void PageView::setFrame(const QRect& frame)
{
    // Its own frame watcher lays the page out when the frame really changed.
    appkit::setFrame(this, frame);
}

void PageView::updateLayout()
{
    m_layouting = true;
    const std::optional<double> content = m_contentView ? std::optional<double>(m_contentView->height()) : std::nullopt;
    m_geometry = PageGeometry::forBounds(QRectF(rect()), content, PageTitleDrawing::requiredHeight(), shadowSizes());

    double height = m_geometry.height;
    if (QWidget* superview = parentWidget()) {
        const double below = std::trunc(superview->height() - (y() + height));
        if (below > 0)
            height += below;
    }
    appkit::setFrame(this, QRect(x(), y(), width(), int(height)));

    if (m_contentView) {
        const QRect contentFrame = m_geometry.contentFrame.toRect();
        if (contentFrame != m_contentView->geometry()) {
            disconnect(m_contentObservation);
            appkit::setFrame(m_contentView, contentFrame);
            observeContentFrame();
        }
    }
    update();
    m_layouting = false;
}

void PageView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRectF dirty = event->rect();
    painter.fillRect(m_geometry.pageFrame, m_pageColor);

    const ShadowImages& images = shadowImages();
    // Edges are stretched over the part of them that needs drawing.
    const auto edgeAcross = [&](const QRectF& shadow, const QImage& image, bool vertical) {
        const QRectF part = dirty.intersected(shadow);
        if (vertical ? part.height() <= 0 : part.width() <= 0)
            return;
        const QRectF target = vertical ? QRectF(shadow.x(), part.y(), shadow.width(), part.height()) : QRectF(part.x(), shadow.y(), part.width(), shadow.height());
        painter.drawImage(target, image);
    };
    edgeAcross(m_geometry.rightShadow, images.right, true);
    edgeAcross(m_geometry.leftShadow, images.left, true);
    edgeAcross(m_geometry.topShadow, images.top, false);
    edgeAcross(m_geometry.bottomShadow, images.bottom, false);
    for (const auto& [rect, image] : {std::pair{m_geometry.bottomRightShadow, images.bottomRight}, std::pair{m_geometry.bottomLeftShadow, images.bottomLeft},
                                      std::pair{m_geometry.topRightShadow, images.topRight}, std::pair{m_geometry.topLeftShadow, images.topLeft}}) {
        if (rect.intersects(dirty))
            painter.drawImage(rect.topLeft(), image);
    }
    if (m_date.isValid())
        PageTitleDrawing::drawDate(painter, m_date, m_geometry.titleRect);
}

void PageView::dispose()
{
    disconnect(m_contentObservation);
}
