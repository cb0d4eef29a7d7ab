#include "ElementContainerView.h"

#include "ElementConfigurationSheet.h"
#include "ElementContainerViewController.h"

#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/Element.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/appkit/FrameWatcher.h"

#include <QCursor>
#include <QEnterEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>
#include <numbers>

namespace {

constexpr double cornerRadius = 10.0;
constexpr double imageInset = 3.0;
constexpr double imageShift = 5.0;
constexpr double textGap = 5.0;
constexpr double buttonGap = 8.0;

const QColor& boxBorderColor()
{
    static const QColor colour = QColor::fromRgbF(0, 0, 0, 0.1f);
    return colour;
}

const QColor& subTitleColor()
{
    static const QColor colour = QColor::fromRgbF(0, 0, 0, 0.5f);
    return colour;
}

// The settings symbol, drawn once as a template: black where it shows, clear elsewhere.
const QImage& actionTemplateImage()
{
    static const QImage image = [] {
        constexpr int side = 32;
        QImage gear(side, side, QImage::Format_ARGB32_Premultiplied);
        gear.fill(Qt::transparent);
        QPainter painter(&gear);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.translate(side / 2.0, side / 2.0);
        QPainterPath shape;
        shape.addEllipse(QPointF(0, 0), 11, 11);
        for (int tooth = 0; tooth < 8; ++tooth) {
            QPainterPath toothPath;
            toothPath.addRect(QRectF(-3, -16, 6, 7));
            shape = shape.united(QTransform().rotate(tooth * 45.0).map(toothPath));
        }
        QPainterPath hole;
        hole.addEllipse(QPointF(0, 0), 5, 5);
        painter.fillPath(shape.subtracted(hole), Qt::black);
        return gear;
    }();
    return image;
}

QSizeF textSize(const QFontMetricsF& metrics, const QString& text)
{
    return QSizeF(metrics.horizontalAdvance(text), metrics.height());
}

// The text's top edge when it stands centred on the title bar, one point above the middle,
// its bottom edge on a whole point counted from the box's bottom edge (the box is a whole
// number of points high).
double textTop(const QRectF& header, double textHeight)
{
    return header.top() + std::ceil(header.height() / 2 - 1.0 + 0.5 * textHeight) - textHeight;
}

} // namespace

ElementTitleBarGeometry ElementTitleBarGeometry::forBox(double width, const QSizeF& titleSize, const QSizeF& subTitleSize, double toolbarLeft)
{
    ElementTitleBarGeometry geometry;
    geometry.header = QRectF(0, 0, width, ElementContainerView::titleBarHeight);
    const double imageSide = geometry.header.height() - 2 * imageInset;
    geometry.image = QRectF(imageInset + imageShift, geometry.header.top() + imageInset, imageSide, imageSide);

    const double titleX = geometry.image.right() + textGap;
    geometry.title = QRectF(titleX, textTop(geometry.header, titleSize.height()),
                            std::min(titleSize.width(), double(float(toolbarLeft) - float(titleX))), titleSize.height());
    const double subTitleX = geometry.title.right() + textGap;
    geometry.subTitle = QRectF(subTitleX, textTop(geometry.header, subTitleSize.height()),
                               std::min(subTitleSize.width(), double(float(toolbarLeft) - float(subTitleX))), subTitleSize.height());
    geometry.configureButton = QRectF(geometry.subTitle.right() + buttonGap, geometry.subTitle.top(), subTitleSize.height(), subTitleSize.height());
    return geometry;
}

ElementContainerView::ElementContainerView(ElementContainerViewController* controller, QWidget* parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_container(new ContainerView(this))
    , m_toolbarContainerView(new ContainerView(this))
{
    setObjectName(QStringLiteral("ElementContainerView"));
    m_font = font();
    m_font.setPixelSize(13);
    setMouseTracking(true);
    m_container->setObjectName(QStringLiteral("elementContainer"));
    m_toolbarContainerView->setObjectName(QStringLiteral("toolbarContainer"));
    m_container->setGeometry(0, int(headerHeight), width(), 0);
    const int toolbarHeight = int(titleBarHeight - 2 * imageInset);
    m_toolbarContainerView->setGeometry(width() - 5, int(imageInset), 0, toolbarHeight);

    m_flashingTimer.setInterval(flashInterval);
    connect(&m_flashingTimer, &QTimer::timeout, this, &ElementContainerView::flashTimer);
    m_configureButtonFadeInOutTimer.setInterval(fadeInterval);
    connect(&m_configureButtonFadeInOutTimer, &QTimer::timeout, this, [this] {
        if (m_fadingIn)
            nextFadeInStep();
        else
            nextFadeOutStep();
    });
    m_delayFadeInTimer.setSingleShot(true);
    m_delayFadeInTimer.setInterval(fadeDelay);
    connect(&m_delayFadeInTimer, &QTimer::timeout, this, &ElementContainerView::fadeDelayElapsed);
    connect(appkit::FrameWatcher::of(this), &appkit::FrameWatcher::frameChanged, this, [this] {
        layoutSubviews();
        updateToolbarTrackingRect();
    });
}

ElementContainerView::~ElementContainerView() = default;

const QColor& ElementContainerView::boxFillColor()
{
    static const QColor colour = QColor::fromRgbF(0.975f, 0.975f, 0.975f, 1.0f);
    return colour;
}

const QColor& ElementContainerView::boxHighlightFillColor()
{
    static const QColor colour = QColor::fromRgbF(0.6f, 0.85f, 1.0f, 1.0f);
    return colour;
}

void ElementContainerView::setTitle(const QString& title)
{
    m_title = title;
    updateToolbarTrackingRect();
    update();
}

void ElementContainerView::setSubTitle(const QString& subTitle)
{
    m_subTitle = subTitle;
    updateToolbarTrackingRect();
    update();
}

void ElementContainerView::setElementHasConfigurationView(bool hasView)
{
    m_elementHasConfigurationView = hasView;
    updateToolbarTrackingRect();
}

double ElementContainerView::toolbarLeft() const
{
    if (m_toolbarContainerView && !m_toolbarContainerView->isHidden())
        return m_toolbarContainerView->x();
    return width() - 5.0;
}

ElementTitleBarGeometry ElementContainerView::geometry() const
{
    const QFontMetricsF metrics(m_font);
    return ElementTitleBarGeometry::forBox(width(), textSize(metrics, m_title), textSize(metrics, m_subTitle), toolbarLeft());
}

void ElementContainerView::layoutSubviews()
{
    if (m_container)
        appkit::setFrame(m_container, QRect(0, int(headerHeight), width(), m_container->height()));
}

double ElementContainerView::flashFraction(double seconds)
{
    const float t = float(seconds);
    return 0.5 + 0.5 * std::sin(2.0f * std::numbers::pi_v<float> * t - std::numbers::pi_v<float> / 2.0f);
}

QColor ElementContainerView::blend(const QColor& from, const QColor& to, double fraction)
{
    const auto mix = [fraction](float a, float b) { return float(a + (b - a) * fraction); };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()), mix(from.blueF(), to.blueF()),
                            mix(from.alphaF(), to.alphaF()));
}

QColor ElementContainerView::titleBarFillColor() const
{
    if (!m_flashStart)
        return boxFillColor();
    return blend(boxFillColor(), boxHighlightFillColor(), flashFraction(m_flashStart->elapsed() / 1000.0));
}

void ElementContainerView::flash()
{
    m_flashingTimer.stop();
    m_flashStart.emplace();
    m_flashStart->start();
    m_flashingTimer.start();
}

void ElementContainerView::stopFlash()
{
    if (!m_flashingTimer.isActive())
        return;
    m_flashStart.reset();
    m_flashingTimer.stop();
    update(headerRect().adjusted(-10, -10, 10, 10).toAlignedRect());
}

void ElementContainerView::flashTimer()
{
    if (!m_flashStart || m_flashStart->elapsed() > flashDuration * 1000) {
        m_flashStart.reset();
        m_flashingTimer.stop();
    }
    update(headerRect().adjusted(-10, -10, 10, 10).toAlignedRect());
}

double ElementContainerView::configureButtonDrawingOpacity() const
{
    return m_mouseOverConfigureButton ? m_configureButtonOpacity : m_configureButtonOpacity * 0.25;
}

void ElementContainerView::paintEvent(QPaintEvent* event)
{
    const QRectF dirty = event->rect();
    const ElementTitleBarGeometry bar = geometry();
    if (!dirty.intersects(bar.header))
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath fill;
    fill.addRoundedRect(bar.header.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.fillPath(fill, titleBarFillColor());
    QPainterPath border;
    border.addRoundedRect(bar.header, cornerRadius, cornerRadius);
    painter.setPen(QPen(boxBorderColor(), 1.0));
    painter.drawPath(border);

    if (!m_image.isNull() && dirty.intersects(bar.image)) {
        QSizeF fitted = QSizeF(m_image.size()).scaled(bar.image.size(), Qt::KeepAspectRatio);
        QRectF target(QPointF(), fitted);
        target.moveCenter(bar.image.center());
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.drawImage(target, m_image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setFont(m_font);
    const QFontMetricsF metrics(m_font);
    const auto drawText = [&](const QRectF& rect, const QString& text, const QColor& colour) {
        const QString shown = metrics.horizontalAdvance(text) > rect.width() ? metrics.elidedText(text, Qt::ElideRight, rect.width()) : text;
        // A white copy one point lower gives the text its engraved look.
        painter.setPen(Qt::white);
        painter.drawText(rect.translated(0, 1), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
        painter.setPen(colour);
        painter.drawText(rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown);
    };
    if (dirty.intersects(bar.title))
        drawText(bar.title, m_title, Qt::black);
    if (!m_subTitle.isEmpty() && dirty.intersects(bar.subTitle))
        drawText(bar.subTitle, m_subTitle, subTitleColor());
    if (m_elementHasConfigurationView && m_configureButtonOpacity > 0 && dirty.intersects(bar.configureButton)) {
        painter.setOpacity(configureButtonDrawingOpacity());
        painter.drawImage(bar.configureButton, actionTemplateImage());
    }
}

void ElementContainerView::updateToolbarTrackingRect()
{
    if (!m_elementHasConfigurationView)
        return;
    const bool inside = isVisible() && rect().contains(mapFromGlobal(QCursor::pos()));
    if (inside != m_mouseOverTitleBar) {
        if (inside)
            mouseEnteredTitleBar();
        else
            mouseExitedTitleBar();
    }
}

void ElementContainerView::stopFadeTimers()
{
    m_delayFadeInTimer.stop();
    m_configureButtonFadeInOutTimer.stop();
}

void ElementContainerView::redrawConfigureButton()
{
    update(configureButtonRect().toAlignedRect());
}

void ElementContainerView::mouseEnteredTitleBar()
{
    // Kinds without settings have no button to show.
    if (!m_elementHasConfigurationView)
        return;
    m_mouseOverTitleBar = true;
    redrawConfigureButton();
    stopFadeTimers();
    if (m_configureButtonOpacity <= 0) {
        m_delayFadeInTimer.start();
    } else if (m_configureButtonOpacity < 1) {
        m_fadingIn = true;
        m_configureButtonFadeInOutTimer.start();
    }
}

void ElementContainerView::fadeDelayElapsed()
{
    m_delayFadeInTimer.stop();
    m_fadingIn = true;
    m_configureButtonFadeInOutTimer.start();
}

void ElementContainerView::nextFadeInStep()
{
    m_configureButtonOpacity += fadeInStep;
    // Ten steps of a tenth land just short of 1 in binary; the last one counts as full.
    if (m_configureButtonOpacity >= 1.0 - 1e-9) {
        m_configureButtonOpacity = 1.0;
        m_configureButtonFadeInOutTimer.stop();
    }
    redrawConfigureButton();
}

void ElementContainerView::mouseExitedTitleBar()
{
    m_mouseOverTitleBar = false;
    redrawConfigureButton();
    if (m_mouseOverConfigureButton)
        mouseExitedConfigurationButton();
    stopFadeTimers();
    if (m_configureButtonOpacity > 0) {
        m_fadingIn = false;
        m_configureButtonFadeInOutTimer.start();
    }
}

void ElementContainerView::nextFadeOutStep()
{
    m_configureButtonOpacity -= fadeOutStep;
    if (m_configureButtonOpacity <= 1e-9) {
        m_configureButtonOpacity = 0.0;
        m_configureButtonFadeInOutTimer.stop();
    }
    redrawConfigureButton();
}

void ElementContainerView::mouseEnteredConfigurationButton()
{
    m_configureButtonOpacity = 1.0;
    stopFadeTimers();
    m_mouseOverConfigureButton = true;
    redrawConfigureButton();
    setToolTip(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("configure_tooltip")));
}

void ElementContainerView::mouseExitedConfigurationButton()
{
    m_mouseOverConfigureButton = false;
    redrawConfigureButton();
    setToolTip(QString());
    QToolTip::hideText();
}

void ElementContainerView::updateConfigureButtonTracking(const QPointF& pointer)
{
    if (!m_elementHasConfigurationView || !m_mouseOverTitleBar)
        return;
    const bool over = configureButtonRect().contains(pointer);
    if (over && !m_mouseOverConfigureButton)
        mouseEnteredConfigurationButton();
    else if (!over && m_mouseOverConfigureButton)
        mouseExitedConfigurationButton();
}

void ElementContainerView::enterEvent(QEnterEvent* event)
{
    if (m_elementHasConfigurationView && !m_mouseOverTitleBar)
        mouseEnteredTitleBar();
    updateConfigureButtonTracking(event->position());
    QWidget::enterEvent(event);
}

void ElementContainerView::leaveEvent(QEvent* event)
{
    if (m_elementHasConfigurationView && m_mouseOverTitleBar)
        mouseExitedTitleBar();
    QWidget::leaveEvent(event);
}

void ElementContainerView::mouseMoveEvent(QMouseEvent* event)
{
    updateConfigureButtonTracking(event->position());
    QWidget::mouseMoveEvent(event);
}

void ElementContainerView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_elementHasConfigurationView && configureButtonRect().contains(event->position())) {
        openConfiguration();
        return;
    }
    giveFocusToElementView();
}

void ElementContainerView::giveFocusToElementView()
{
    if (!m_container)
        return;
    for (QWidget* candidate : m_container->findChildren<QWidget*>()) {
        if ((candidate->focusPolicy() & Qt::TabFocus) && candidate->isEnabled() && candidate->isVisibleTo(this)) {
            candidate->setFocus(Qt::MouseFocusReason);
            return;
        }
    }
    m_container->setFocus(Qt::MouseFocusReason);
}

void ElementContainerView::openConfiguration()
{
    ElementInfo* info = m_controller ? m_controller->elementInfo() : nullptr;
    Element* element = m_controller ? m_controller->element() : nullptr;
    if (!info)
        return;
    ElementConfigurationSheet::begin(info, element && element->day() ? element->day()->diary() : nullptr, window());
}

void ElementContainerView::dispose()
{
    stopFadeTimers();
    m_flashingTimer.stop();
    m_flashStart.reset();
}
