#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "MacOS/shell/views/ContainerView.h"
#include "platform/foundation/Disposable.h"

#include <QColor>
#include <QElapsedTimer>
#include <QFont>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QTimer>
#include <QWidget>

#include <optional>

class ElementContainerViewController;

// Where the parts of an element box's title bar go, in the box's coordinates (y downwards).
struct ElementTitleBarGeometry {
    QRectF header;
    QRectF image;
    QRectF title;
    QRectF subTitle;
    QRectF configureButton;

    // The title and the subtitle are cut where the toolbar begins; the button follows them.
    static ElementTitleBarGeometry forBox(double width, const QSizeF& titleSize, const QSizeF& subTitleSize, double toolbarLeft);
};

// The view of an element box: it draws the rounded title bar with the kind's icon, title and
// summary, and hosts the element's view below it and the element's toolbar inside it. For kinds
// with settings a configure button fades in while the pointer rests in the box and opens the
// kind's settings when clicked; flash() pulses the title bar once to point at the box.
class ElementContainerView : public QWidget, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    static constexpr double headerHeight = 35.0;
    static constexpr double titleBarHeight = 25.5;
    static constexpr double flashDuration = 1.0;
    static constexpr int flashInterval = 30;
    static constexpr int fadeInterval = 50;
    static constexpr int fadeDelay = 1000;
    static constexpr double fadeInStep = 0.1;
    static constexpr double fadeOutStep = 0.2;

    explicit ElementContainerView(ElementContainerViewController* controller, QWidget* parent = nullptr);
    ~ElementContainerView() override;

    // The element's view and the element's toolbar.
    ContainerView* container() const { return m_container; }
    ContainerView* toolbarContainerView() const { return m_toolbarContainerView; }

    QImage image() const { return m_image; }
    void setImage(const QImage& image) { m_image = image; }
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString subTitle() const { return m_subTitle; }
    void setSubTitle(const QString& subTitle);
    bool elementHasConfigurationView() const { return m_elementHasConfigurationView; }
    void setElementHasConfigurationView(bool hasView);

    ElementTitleBarGeometry geometry() const;
    QRectF headerRect() const { return geometry().header; }
    QRectF maxImageRect() const { return geometry().image; }
    QRectF titleRect() const { return geometry().title; }
    QRectF subTitleRect() const { return geometry().subTitle; }
    QRectF configureButtonRect() const { return geometry().configureButton; }

    // The title bar's fill now, blended towards the highlight while a flash runs.
    QColor titleBarFillColor() const;
    // How far a flash is towards the highlight colour t seconds after it began.
    static double flashFraction(double seconds);
    static QColor blend(const QColor& from, const QColor& to, double fraction);
    static const QColor& boxFillColor();
    static const QColor& boxHighlightFillColor();

    void flash();
    // Ends a pulse at once.
    void stopFlash();
    bool isFlashing() const { return m_flashingTimer.isActive(); }

    // The configure button.
    double configureButtonOpacity() const { return m_configureButtonOpacity; }
    bool mouseOverTitleBar() const { return m_mouseOverTitleBar; }
    bool mouseOverConfigureButton() const { return m_mouseOverConfigureButton; }
    bool isWaitingToFadeIn() const { return m_delayFadeInTimer.isActive(); }
    bool isFadingIn() const { return m_configureButtonFadeInOutTimer.isActive() && m_fadingIn; }
    bool isFadingOut() const { return m_configureButtonFadeInOutTimer.isActive() && !m_fadingIn; }
    // The strength the button is drawn with: a quarter unless the pointer is over it.
    double configureButtonDrawingOpacity() const;

    void updateToolbarTrackingRect();
    void mouseEnteredTitleBar();
    void mouseExitedTitleBar();
    void mouseEnteredConfigurationButton();
    void mouseExitedConfigurationButton();
    void fadeDelayElapsed();
    void nextFadeInStep();
    void nextFadeOutStep();
    void flashTimer();

    // Lays the element's view out below the title bar at the box's width.
    void layoutSubviews();

    void dispose() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void stopFadeTimers();
    void updateConfigureButtonTracking(const QPointF& pointer);
    void redrawConfigureButton();
    void openConfiguration();
    void giveFocusToElementView();
    double toolbarLeft() const;

    QPointer<ElementContainerViewController> m_controller;
    QImage m_image;
    QString m_title;
    QString m_subTitle;
    QFont m_font;
    bool m_elementHasConfigurationView = false;
    bool m_mouseOverTitleBar = false;
    bool m_mouseOverConfigureButton = false;
    QPointer<ContainerView> m_container;
    QPointer<ContainerView> m_toolbarContainerView;
    QTimer m_flashingTimer;
    std::optional<QElapsedTimer> m_flashStart;
    QTimer m_configureButtonFadeInOutTimer;
    bool m_fadingIn = false;
    double m_configureButtonOpacity = 0.0;
    QTimer m_delayFadeInTimer;
};
