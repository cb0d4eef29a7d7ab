#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/layers/Layer.h"
#include "platform/appkit/layers/LayerDelegate.h"

#include <QFont>
#include <QPainterPath>
#include <QPointer>
#include <QUrl>

#include <functional>

#include "WelcomeWindowLayerPlayButton.h"
#include "platform/appkit/layers/TextLayer.h"

// The title page of the welcome window: on black, a background picture fades in, the title
// and tag line come into focus out of a strong blur, an introduction text fades in and, more
// slowly, a play button that opens the welcome movie in the web browser. Title and tag line
// are glyph outlines filled from white at the top to light grey at the bottom. The layer draws
// its sublayers' content and takes the play button's pointer calls; a new layer runs its
// animations again.
class WelcomeWindowLayer : public appkit::Layer, public appkit::LayerDelegate, public LoggingAdditions {
    Q_OBJECT
public:
    static constexpr double titleFontSize = 55;
    static constexpr double tagLineFontSize = 20;
    static constexpr double unblurSeconds = 2.0;
    static constexpr double textFadeSeconds = 2.0;
    static constexpr double playButtonFadeSeconds = 6.0;
    static constexpr double startBlurRadius = 100;
    // How far the play button fades in while the movie has no address.
    static constexpr double disabledPlayButtonOpacity = 0.35;
    static inline const QString blurFilterName = QStringLiteral("blur");
    static inline const QString blurRadiusKeyPath = QStringLiteral("filters.blur.inputRadius");

    // Opens a web address outside the program; false when it could not.
    using Opener = std::function<bool(const QUrl&)>;

    explicit WelcomeWindowLayer(QObject* parent = nullptr);
    ~WelcomeWindowLayer() override;

    appkit::Layer* backgroundLayer() const { return m_backgroundLayer; }
    appkit::Layer* appNameLayer() const { return m_appNameLayer; }
    appkit::Layer* appTagLineLayer() const { return m_appTagLineLayer; }
    appkit::Layer* playButtonLayer() const;
    appkit::TextLayer* playButtonTextLayer() const { return m_playButtonTextLayer; }
    appkit::TextLayer* introTextLayer() const { return m_introTextLayer; }

    // The movie the play button opens; none disables the button.
    QUrl movieAddress() const { return m_movieAddress; }
    void setMovieAddress(const QUrl& address);
    bool isPlayButtonEnabled() const { return !m_movieAddress.isEmpty(); }
    // The web browser unless replaced.
    void setOpener(Opener opener) { m_opener = std::move(opener); }
    bool isPlayButtonHighlighted() const { return m_playButtonHighlighted; }

    void layoutSublayers() override;

    bool drawLayer(appkit::Layer* layer, QPainter& painter) override;
    bool mouseEnteredLayer(appkit::Layer* layer) override;
    bool mouseExitedLayer(appkit::Layer* layer) override;
    bool mouseDownLayer(appkit::Layer* layer) override;

    // "Helvetica Bold" at the size, or the bold system font where that face is missing.
    static QFont outlineFont(double size);
    // The text's glyph outlines in the font on one line, from the origin.
    static QPainterPath bezierPathForString(const QString& string, const QFont& font);

private:
    void addOpeningAnimations();
    void showRestingShadow();
    void drawOutline(appkit::Layer& layer, QPainter& painter, const QString& text, double fontSize);
    void drawPicture(appkit::Layer& layer, QPainter& painter, const QImage& picture);

    QPointer<appkit::Layer> m_backgroundLayer;
    QPointer<appkit::Layer> m_appNameLayer;
    QPointer<appkit::Layer> m_appTagLineLayer;
    QPointer<WelcomeWindowLayerPlayButton> m_playButtonLayer;
    QPointer<appkit::TextLayer> m_introTextLayer;
    QPointer<appkit::TextLayer> m_playButtonTextLayer;
    QImage m_backgroundPicture;
    QImage m_playButtonPicture;
    QString m_title;
    QString m_tagLine;
    QUrl m_movieAddress;
    Opener m_opener;
    bool m_playButtonHighlighted = false;
};
