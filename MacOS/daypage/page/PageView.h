#pragma once

#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QMetaObject>
#include <QPointer>
#include <QRectF>
#include <QWidget>

// Where the sheet of a day page, its title, its content and its shadows lie in the page view.
struct PageGeometry {
    static constexpr double outerMargin = 40.0;
    static constexpr double paperMargin = 25.0;
    static constexpr double minimumSheetWidth = 300.0;
    static constexpr double maximumSheetWidth = 850.0;
    static constexpr double minimumWritingHeight = 100.0;
    static constexpr double contentHeightWithoutContent = 100.0;

    // The sizes of the eight shadow images: edges across, corners whole.
    struct ShadowSizes {
        double rightWidth = 0, leftWidth = 0, topHeight = 0, bottomHeight = 0;
        QSizeF bottomLeft, bottomRight, topLeft, topRight;
    };

    QRectF pageFrame;
    QRectF pageBounds;
    QRectF titleRect;
    QRectF contentFrame;
    QRectF rightShadow, leftShadow, topShadow, bottomShadow;
    QRectF bottomLeftShadow, bottomRightShadow, topLeftShadow, topRightShadow;
    // The view's own height, before it grows to fill its superview.
    double height = 0;

    // For the view's bounds and the content's height (none without content).
    static PageGeometry forBounds(const QRectF& bounds, std::optional<double> contentHeight, double titleHeight, const ShadowSizes& shadows);
};

// The day page's sheet of paper: a white sheet with soft shadows lying on the window's
// background, the date in its top right corner and the column of element boxes as its content.
// It is the document of the page's scroll area; it grows with its content and always reaches
// at least to the bottom of what the scroll area shows.
class PageView : public QWidget, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    explicit PageView(QWidget* parent = nullptr);
    ~PageView() override;

    static const PageGeometry::ShadowSizes& shadowSizes();

    QDateTime date() const { return m_date; }
    // Lays the page out again.
    void setDate(const QDateTime& date);

    QWidget* contentView() const { return m_contentView; }
    // Adopts the view as the page's content and follows its height.
    void setContentView(QWidget* view);

    const PageGeometry& pageGeometry() const { return m_geometry; }
    QColor pageColor() const { return m_pageColor; }

    // Sets the frame and, when it changed, lays the page out again.
    void setFrame(const QRect& frame);
    void updateLayout();

    void dispose() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void viewFrameDidChangeNotification();
    void observeContentFrame();

    PageGeometry m_geometry;
    bool m_layouting = false;
    QColor m_pageColor{Qt::white};
    QDateTime m_date;
    QPointer<QWidget> m_contentView;
    QMetaObject::Connection m_contentObservation;
    QMetaObject::Connection m_ownObservation;
};
