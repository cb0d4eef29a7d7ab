#pragma once

#include "platform/appkit/WindowController.h"

#include <QMetaObject>
#include <QPointer>
#include <QSize>

class ContainerView;
class SheetBar;
class SheetTitleView;
class SheetViewController;

// The common frame of every sheet: a title view on top, a container that hosts the sheet's view
// and a bar container along the bottom that hosts the sheet's bar view. The frame wraps the
// sheet's view and follows it when it changes size, keeping its top edge. The frame owns the
// sheet view controller.
class SheetWindowController : public appkit::WindowController {
    Q_OBJECT
public:
    explicit SheetWindowController(SheetViewController* sheetViewController, QObject* parent = nullptr);
    ~SheetWindowController() override;

    SheetViewController* sheetViewController() const { return m_sheetViewController; }

    ContainerView* contentViewContainer() const;
    SheetBar* barViewContainer() const;
    SheetTitleView* titleView() const;
    bool isAwaked() const { return m_awaked; }

    void dispose() override;

protected:
    appkit::Window* loadWindow() override;
    void windowDidLoad() override;

private:
    void containerViewFrameDidChange();

    QPointer<SheetViewController> m_sheetViewController;
    QPointer<ContainerView> m_contentViewContainer;
    QPointer<SheetBar> m_barViewContainer;
    QPointer<SheetTitleView> m_titleView;
    QSize m_containerSize;
    bool m_awaked = false;
    QMetaObject::Connection m_containerObservation;
};
