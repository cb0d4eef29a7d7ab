#include "WelcomeWindowLayer.h"

#include "WelcomeWindowLayerPlayButton.h"

#include "Core/logging/LocalizationAdditions.h"
#include "platform/appkit/Gradient.h"
#include "platform/appkit/TextOutline.h"
#include "platform/appkit/layers/LayerAnimation.h"
#include "platform/appkit/layers/LayerTransaction.h"
#include "platform/appkit/layers/TextLayer.h"
#include "platform/foundation/WebAddress.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFontInfo>
#include <QPainter>

namespace {

const QColor opaqueBlack = QColor::fromRgbF(0, 0, 0, 1);
const QColor opaqueWhite = QColor::fromRgbF(1, 1, 1, 1);
// The platform's light grey: two thirds white.
const QColor lightGrey = QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3);

QString text(const char* key)
{
    return LocalizationAdditions::localizedStringForKey(QString::fromLatin1(key), QStringLiteral("WelcomeWindowLayer"));
}

void setShadow(appkit::Layer& layer, const QColor& colour, const QSizeF& offset, double opacity, double radius)
{
    layer.setShadowColor(colour);
    layer.setShadowOffset(offset);
    layer.setShadowOpacity(opacity);
    layer.setShadowRadius(radius);
}

void addFadeIn(appkit::Layer& layer, double seconds)
{
    appkit::BasicAnimation fade(appkit::layerkeys::opacity);
    fade.setFromValue(0.0);
    fade.setToValue(1.0);
    fade.setDuration(seconds);
    fade.setTimingFunction(appkit::TimingFunction::easeOut());
    fade.setRemovedOnCompletion(false);
    fade.setFillMode(appkit::LayerAnimation::FillMode::Forwards);
    layer.addAnimation(fade, QStringLiteral("opacity"));
}

bool openInBrowser(const QUrl& address)
{
    return QDesktopServices::openUrl(address);
}

} // namespace

WelcomeWindowLayer::WelcomeWindowLayer(QObject* parent)
    : appkit::Layer(parent)
    , m_backgroundPicture(QStringLiteral(":/images/WelcomeWindowBackground.jpg"))
    , m_playButtonPicture(QStringLiteral(":/images/WelcomeWindowPlayButton.png"))
    , m_title(text("WelcomeLayerWelcomeString"))
    , m_tagLine(text("WelcomeWindowTagLine"))
    , m_opener(openInBrowser)
{
    // Building the tree animates nothing but the opening animations below.
    appkit::LayerTransaction::begin();
    appkit::LayerTransaction::setDisableActions(true);
    setBackgroundColor(opaqueBlack);

    m_backgroundLayer = new appkit::Layer;
    m_backgroundLayer->setDelegate(this);
    m_backgroundLayer->setNeedsDisplayOnBoundsChange(true);
    m_backgroundLayer->setNeedsDisplay();

    const QList<appkit::LayerFilter> blur{appkit::LayerFilter{blurFilterName, 0}};
    m_appNameLayer = new appkit::Layer;
    m_appTagLineLayer = new appkit::Layer;
    for (appkit::Layer* outline : {m_appNameLayer.data(), m_appTagLineLayer.data()}) {
        outline->setDelegate(this);
        setShadow(*outline, opaqueBlack, QSizeF(2, -2), 0.3, 3);
        outline->setFilters(blur);
        outline->setNeedsDisplayOnBoundsChange(true);
        outline->setNeedsDisplay();
    }

    m_introTextLayer = new appkit::TextLayer;
    m_introTextLayer->setString(text("WelcomeLayerVideoIntroText"));
    m_introTextLayer->setAlignmentMode(appkit::TextLayer::Alignment::Center);
    m_introTextLayer->setFont(QApplication::font());
    m_introTextLayer->setFontSize(16);
    m_introTextLayer->setWrapped(true);
    setShadow(*m_introTextLayer, opaqueBlack, QSizeF(1, -1), 0.8, 2);

    m_playButtonLayer = new WelcomeWindowLayerPlayButton;
    m_playButtonLayer->setDelegate(this);
    showRestingShadow();
    m_playButtonLayer->setNeedsDisplayOnBoundsChange(true);
    m_playButtonLayer->setNeedsDisplay();
    m_playButtonTextLayer = new appkit::TextLayer;
    m_playButtonTextLayer->setFrame(QRectF(0, 6, 190, 20));
    m_playButtonTextLayer->setString(text("WelcomeLayerVideoPlayButton"));
    QFont bold = QApplication::font();
    bold.setBold(true);
    m_playButtonTextLayer->setFont(bold);
    m_playButtonTextLayer->setFontSize(16);
    m_playButtonTextLayer->setAlignmentMode(appkit::TextLayer::Alignment::Center);
    setShadow(*m_playButtonTextLayer, opaqueBlack, QSizeF(0, 1), 0.5, 0);
    m_playButtonLayer->addSublayer(m_playButtonTextLayer);

    for (appkit::Layer* layer : std::initializer_list<appkit::Layer*>{m_backgroundLayer.data(), m_appNameLayer.data(), m_appTagLineLayer.data(), m_introTextLayer.data(),
                                 m_playButtonLayer.data()})
        addSublayer(layer);
    setMovieAddress({});
    appkit::LayerTransaction::commit();
    addOpeningAnimations();
}

WelcomeWindowLayer::~WelcomeWindowLayer() = default;

appkit::Layer* WelcomeWindowLayer::playButtonLayer() const
{
    return m_playButtonLayer;
}

void WelcomeWindowLayer::addOpeningAnimations()
{
    appkit::BasicAnimation unblur(blurRadiusKeyPath);
    unblur.setFromValue(startBlurRadius);
    unblur.setToValue(0.0);
    unblur.setDuration(unblurSeconds);
    unblur.setTimingFunction(appkit::TimingFunction::easeOut());
    unblur.setRemovedOnCompletion(false);
    unblur.setFillMode(appkit::LayerAnimation::FillMode::Forwards);
    m_appNameLayer->addAnimation(unblur, QStringLiteral("unblur"));
    m_appTagLineLayer->addAnimation(unblur, QStringLiteral("unblur"));
    addFadeIn(*m_introTextLayer, textFadeSeconds);
    addFadeIn(*m_backgroundLayer, textFadeSeconds);
    addFadeIn(*m_playButtonLayer, playButtonFadeSeconds);
}

void WelcomeWindowLayer::setMovieAddress(const QUrl& address)
{
    if (!address.isEmpty() && !foundation::isWebAddress(address)) {
        error(QStringLiteral("refused to open the welcome movie at '%@': not a web address"), address.toString());
        m_movieAddress.clear();
    } else {
        m_movieAddress = address;
    }
    if (!isPlayButtonEnabled() && m_playButtonHighlighted) {
        m_playButtonHighlighted = false;
        showRestingShadow();
    }
    m_playButtonTextLayer->setForegroundColor(isPlayButtonEnabled() ? opaqueWhite : lightGrey);
    m_playButtonLayer->setNeedsDisplay();
}

void WelcomeWindowLayer::layoutSublayers()
{
    const double w = bounds().width();
    const double h = bounds().height();
    appkit::LayerTransaction::begin();
    appkit::LayerTransaction::setDisableActions(true);
    m_backgroundLayer->setFrame(bounds());
    m_appNameLayer->setFrame(QRectF(0, h - 150, w - 225, 60));
    m_appTagLineLayer->setFrame(QRectF(0, h - 170, w - 225, 30));
    m_introTextLayer->setFrame(QRectF(100, m_appNameLayer->frame().y() - 225, w - 200, 100));
    m_playButtonLayer->setFrame(QRectF(w / 2 - 100, 50, 200, 32));
    appkit::LayerTransaction::commit();
}

QFont WelcomeWindowLayer::outlineFont(double size)
{
    const QString family = QStringLiteral("Helvetica");
    QFont font(family);
    font.setBold(true);
    font.setPixelSize(qRound(size));
    // The face itself, not whatever the font configuration puts in for its name.
    if (QFontInfo(font).family().compare(family, Qt::CaseInsensitive) == 0 && QFontInfo(font).bold())
        return font;
    QFont system = QApplication::font();
    system.setBold(true);
    system.setPixelSize(qRound(size));
    return system;
}

QPainterPath WelcomeWindowLayer::bezierPathForString(const QString& string, const QFont& font)
{
    return appkit::textOutline(string, font);
}

void WelcomeWindowLayer::drawOutline(appkit::Layer& layer, QPainter& painter, const QString& string, double fontSize)
{
    QPainterPath outline = bezierPathForString(string, outlineFont(fontSize));
    if (outline.isEmpty())
        return;
    const QSizeF size = layer.bounds().size();
    const QRectF extent = outline.boundingRect();
    outline.translate(size.width() / 2 - extent.width() / 2, size.height() / 2 - extent.height() / 2 + 2);
    appkit::Gradient(opaqueWhite, lightGrey).drawInPath(painter, outline, -90);
}

void WelcomeWindowLayer::drawPicture(appkit::Layer& layer, QPainter& painter, const QImage& picture)
{
    if (picture.isNull())
        return;
    // The painter's y axis points up; a picture is stored top row first.
    const QRectF target(QPointF(0, 0), layer.bounds().size());
    painter.translate(0, target.height());
    painter.scale(1, -1);
    // The content starts out clear, so drawing over it copies the picture.
    painter.drawImage(target, picture);
}

bool WelcomeWindowLayer::drawLayer(appkit::Layer* layer, QPainter& painter)
{
    painter.save();
    if (layer == m_appNameLayer)
        drawOutline(*layer, painter, m_title, titleFontSize);
    else if (layer == m_appTagLineLayer)
        drawOutline(*layer, painter, m_tagLine, tagLineFontSize);
    else if (layer == m_backgroundLayer)
        drawPicture(*layer, painter, m_backgroundPicture);
    else if (layer == m_playButtonLayer) {
        if (!isPlayButtonEnabled())
            painter.setOpacity(disabledPlayButtonOpacity);
        drawPicture(*layer, painter, m_playButtonPicture);
    }
    painter.restore();
    return true;
}

void WelcomeWindowLayer::showRestingShadow()
{
    setShadow(*m_playButtonLayer, opaqueBlack, QSizeF(1, -1), 0.8, 2);
}

bool WelcomeWindowLayer::mouseEnteredLayer(appkit::Layer* layer)
{
    if (layer != m_playButtonLayer || !isPlayButtonEnabled())
        return false;
    m_playButtonHighlighted = true;
    setShadow(*m_playButtonLayer, opaqueWhite, QSizeF(0, 0), 1.0, 4);
    return true;
}

bool WelcomeWindowLayer::mouseExitedLayer(appkit::Layer* layer)
{
    if (layer != m_playButtonLayer || !m_playButtonHighlighted)
        return false;
    m_playButtonHighlighted = false;
    showRestingShadow();
    return true;
}

bool WelcomeWindowLayer::mouseDownLayer(appkit::Layer* layer)
{
    if (layer != m_playButtonLayer || !isPlayButtonEnabled())
        return false;
    if (!m_opener || !m_opener(m_movieAddress))
        error(QStringLiteral("unable to open the welcome movie at '%@'"), m_movieAddress.toString());
    return true;
}
