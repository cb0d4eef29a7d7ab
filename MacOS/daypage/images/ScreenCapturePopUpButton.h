#pragma once

#include "MacOS/collectors/capture/CaptureDisplays.h"

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QRectF>
#include <QToolButton>

class QMenu;

// Who takes the capture of a display chosen in the menu: the rectangle is the display's full
// bounds in global screen coordinates.
class ScreenCapturePopUpButtonDelegate {
public:
    virtual ~ScreenCapturePopUpButtonDelegate() = default;
    virtual void captureScreen(const QRectF& rect) = 0;
};

// The menu of displays for a capture when more than one is attached: one item per display in
// the system's order, named by where it stands beside the main display.
class ScreenCapturePopUpButton : public QToolButton {
    Q_OBJECT
public:
    explicit ScreenCapturePopUpButton(QWidget* parent = nullptr);
    ~ScreenCapturePopUpButton() override;

    void setDelegate(ScreenCapturePopUpButtonDelegate* delegate) { m_delegate = delegate; }

    // The title of a display beside the main one, from this button's texts.
    static QString titleOfDisplay(const CaptureDisplay& display, const QRect& mainBounds);

    void updateMenu();
    // The item's display is captured through the delegate; nothing without one.
    void capture(QAction* item);
    // The display items in menu order, after the title item.
    QList<QAction*> displayItems() const;
    const QList<QRectF>& rects() const { return m_rects; }

    void dispose();

private:
    QPointer<QMenu> m_menu;
    ScreenCapturePopUpButtonDelegate* m_delegate = nullptr;
    QList<QRectF> m_rects;
    bool m_awaked = false;
    QList<QMetaObject::Connection> m_screenObservations;
};
