#include "SheetWindowController.h"

#include "SheetBar.h"
#include "SheetTitleView.h"
#include "SheetViewController.h"

#include "MacOS/shell/dispose/DisposeCenter.h"

#include "platform/appkit/Autoresizing.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/appkit/Window.h"

namespace {

// The frame as first built, before it wraps a sheet.
constexpr int initialWidth = 400;
constexpr int initialContentHeight = 100;
constexpr int barHeight = 48;

} // namespace

SheetWindowController::SheetWindowController(SheetViewController* sheetViewController, QObject* parent)
    : appkit::WindowController(parent)
    , m_sheetViewController(sheetViewController)
{
    if (sheetViewController)
        sheetViewController->setParent(this);
}

SheetWindowController::~SheetWindowController()
{
    disconnect(m_containerObservation);
}

ContainerView* SheetWindowController::contentViewContainer() const
{
    return m_contentViewContainer;
}

SheetBar* SheetWindowController::barViewContainer() const
{
    return m_barViewContainer;
}

SheetTitleView* SheetWindowController::titleView() const
{
    return m_titleView;
}

appkit::Window* SheetWindowController::loadWindow()
{
    using appkit::Autoresizing;
    auto* window = new appkit::Window(nullptr, Qt::Dialog);
    auto* frame = new QWidget;
    const int height = SheetTitleView::height + initialContentHeight + barHeight;
    frame->resize(initialWidth, height);

    m_titleView = new SheetTitleView(this, frame);
    m_titleView->setGeometry(0, 0, initialWidth, SheetTitleView::height);
    appkit::setAutoresizingMask(m_titleView, Autoresizing::FlexibleWidth);

    m_contentViewContainer = new ContainerView(frame, QRect(0, SheetTitleView::height, initialWidth, initialContentHeight));

    m_barViewContainer = new SheetBar(frame, QRect(0, height - barHeight, initialWidth, barHeight));
    appkit::setAutoresizingMask(m_barViewContainer, Autoresizing::FlexibleWidth | Autoresizing::FlexibleTopMargin);

    appkit::setAutoresizesSubviews(frame, true);
    window->resize(initialWidth, height);
    // The sheet's frame follows its view; the user does not size it.
    window->setUserResizable(false);
    window->setContentView(frame);
    window->setWindowTitle(m_titleView->title());
    return window;
}

void SheetWindowController::windowDidLoad()
{
    appkit::Window* sheetWindow = window();
    const QRect windowFrame = sheetWindow->geometry();
    const QSize before = m_contentViewContainer->size();

    m_contentViewContainer->setWidthSizeMode(1);
    m_contentViewContainer->setHeightSizeMode(1);
    m_barViewContainer->setWidthSizeMode(0);

    m_contentViewContainer->setContentView(m_sheetViewController ? m_sheetViewController->view() : nullptr);
    m_barViewContainer->setContentView(m_sheetViewController ? m_sheetViewController->barView() : nullptr);

    const QSize after = m_contentViewContainer->size();
    appkit::setFrame(sheetWindow, QRect(windowFrame.topLeft(), windowFrame.size() + (after - before)));
    m_containerSize = after;

    m_containerObservation = connect(appkit::FrameWatcher::of(m_contentViewContainer), &appkit::FrameWatcher::frameChanged, this,
        &SheetWindowController::containerViewFrameDidChange);
    m_awaked = true;
}

// The sheet's view changed size: the frame follows, its top edge staying where it is.
void SheetWindowController::containerViewFrameDidChange()
{
    appkit::Window* sheetWindow = window();
    const QSize size = m_contentViewContainer->size();
    const QSize change = size - m_containerSize;
    m_containerSize = size;
    if (change.isNull())
        return;
    const QRect frame = sheetWindow->geometry();
    appkit::setFrame(sheetWindow, QRect(frame.topLeft(), frame.size() + change));
    sheetWindow->update();
}

void SheetWindowController::dispose()
{
    if (m_awaked)
        disconnect(m_containerObservation);
    DisposeCenter::sharedCenter().dispose(m_sheetViewController);
}
