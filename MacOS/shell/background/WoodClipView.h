#pragma once

#include "WoodView.h"

#include <QAbstractScrollArea>
#include <QPointer>
#include <QWidget>

// The viewport of the day page's scroll view, drawing the window's background under the page:
// the texture scrolls with the page, the highlight stays where it is.
class WoodClipView : public QWidget, public foundation::Disposable {
    Q_OBJECT
public:
    explicit WoodClipView(QWidget* parent = nullptr);
    ~WoodClipView() override;

    QAbstractScrollArea* scrollView() const { return m_scrollView; }
    // Installs the view as the scroll view's viewport.
    void setScrollView(QAbstractScrollArea* scrollView);

    // The visible part of the document, in the document's coordinates.
    QRectF documentBounds() const;

    const BackgroundDrawing& drawing() const { return m_settings->drawing(); }

    void dispose() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void paintBackground(const QRect& dirty);

    QPointer<QAbstractScrollArea> m_scrollView;
    QPointer<BackgroundSettings> m_settings;
};
