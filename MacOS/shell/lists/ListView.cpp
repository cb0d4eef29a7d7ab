#include "ListView.h"

#include "ListItemView.h"

#include "MacOS/shell/dispose/DisposeCenter.h"
#include "platform/appkit/Autoresizing.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/appkit/ViewHierarchy.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

ListView::ListView(QWidget* parent)
    : QWidget(parent)
    , m_viewControllerClass(&appkit::ViewController::staticMetaObject)
{
    appkit::setAutoresizesSubviews(this, false);
    connect(appkit::FrameWatcher::of(this), &appkit::FrameWatcher::frameChanged, this, &ListView::layoutSubViews);
}

ListView::~ListView() = default;

void ListView::setBackgroundColor(const QColor& colour)
{
    m_backgroundColor = colour;
    update();
}

appkit::ViewController* ListView::viewControllerForIndex(int index) const
{
    if (index < 0 || index >= m_viewControllers.size()) {
        error(QStringLiteral("there is no view controller at index %d"), index);
        return nullptr;
    }
    return m_viewControllers.at(index);
}

ListViewDelegate* ListView::delegateInterface() const
{
    return dynamic_cast<ListViewDelegate*>(m_delegate.data());
}

void ListView::start()
{
    m_started = true;
    if (m_arrayController)
        m_startConnections.append(connect(m_arrayController, &appkit::ArrayController::arrangedObjectsChanged, this, &ListView::followArrangedObjects));
    ListViewDelegate* delegate = delegateInterface();
    m_allowReordering = delegate && delegate->allowReordering();
    // Inside a scroll area the list is the document of its viewport.
    if (QWidget* viewport = parentWidget()) {
        auto* scrollArea = qobject_cast<QScrollArea*>(viewport->parentWidget());
        if (scrollArea && scrollArea->viewport() == viewport) {
            m_scrollView = scrollArea;
            for (QWidget* watched : {static_cast<QWidget*>(scrollArea), viewport})
                m_startConnections.append(connect(appkit::FrameWatcher::of(watched), &appkit::FrameWatcher::frameChanged, this, &ListView::updateHeight));
        }
    }
    m_representedObjects = m_arrayController ? m_arrayController->arrangedObjects() : QVariantList();
    createInitialViews();
    updateHeight();
}

void ListView::dispose()
{
    if (!m_started)
        return;
    for (const QMetaObject::Connection& connection : std::as_const(m_startConnections))
        disconnect(connection);
    m_startConnections.clear();
    m_scrollView = nullptr;
    destroyAllSubviews();
    endHoldingViewControllers();
}

std::unique_ptr<appkit::ViewController> ListView::newViewControllerForRepresentedObject(const QVariant& object)
{
    std::unique_ptr<appkit::ViewController> controller;
    if (ListViewDelegate* delegate = delegateInterface())
        controller = delegate->newViewControllerForRepresentedObject(object);
    if (!controller) {
        if (m_nibName.isEmpty()) {
            error(QStringLiteral("missing nib name"));
            return nullptr;
        }
        std::unique_ptr<QObject> made(m_viewControllerClass ? m_viewControllerClass->newInstance() : nullptr);
        if (qobject_cast<appkit::ViewController*>(made.get()))
            controller.reset(static_cast<appkit::ViewController*>(made.release()));
        if (!controller)
            return nullptr;
        controller->setNibName(m_nibName);
    }
    if (controller->representedObject() != object)
        controller->setRepresentedObject(object);
    return controller;
}

void ListView::createInitialViews()
{
    float y = 0;
    for (qsizetype i = 0; i < m_representedObjects.size(); ++i) {
        const QVariant& object = m_representedObjects.at(i);
        appkit::ViewController* controller = heldViewControllerFor(object);
        if (!controller) {
            std::unique_ptr<appkit::ViewController> made = newViewControllerForRepresentedObject(object);
            if (!made) {
                error(QStringLiteral("unable to get a view controller for object '%@'"), object);
                made = std::make_unique<appkit::ViewController>();
                appkit::setFrameSize(made->view(), QSize(100, 100));
            }
            controller = made.release();
        }
        QWidget* view = controller->view();
        if (auto* item = qobject_cast<ListItemView*>(view)) {
            item->setIndex(int(i));
            item->setListView(this);
        }
        appkit::setAutoresizingMask(view, appkit::AutoresizingMask());
        view->setParent(this);
        appkit::setFrame(view, appkit::roundedFrame(QRectF(0, y, width(), view->height())));
        view->show();
        controller->setParent(this);
        m_viewControllers.append(controller);
        connect(appkit::FrameWatcher::of(view), &appkit::FrameWatcher::frameChanged, this, &ListView::itemFrameChanged);
        y += float(view->height()) + m_itemPadding;
    }
    connectKeyViews();
    m_requiredHeight = y;
    Q_EMIT viewControllersChanged();
}

// The first held controller that takes the object.
appkit::ViewController* ListView::heldViewControllerFor(const QVariant& object)
{
    ListViewDelegate* delegate = m_heldViewControllers.isEmpty() ? nullptr : delegateInterface();
    if (!delegate)
        return nullptr;
    for (qsizetype i = 0; i < m_heldViewControllers.size(); ++i) {
        appkit::ViewController* controller = m_heldViewControllers.at(i);
        if (delegate->reuseViewControllerForRepresentedObject(*controller, object)) {
            m_heldViewControllers.removeAt(i);
            if (controller->representedObject() != object)
                controller->setRepresentedObject(object);
            return controller;
        }
    }
    return nullptr;
}

void ListView::destroyAllSubviews()
{
    takeOutItems(false);
}

void ListView::takeOutItems(bool holdForReuse)
{
    changeSelectedIndex(notFound);
    m_keyViews.clear();
    ListViewDelegate* delegate = holdForReuse ? delegateInterface() : nullptr;
    const QList<appkit::ViewController*> controllers = std::exchange(m_viewControllers, {});
    for (appkit::ViewController* controller : controllers) {
        if (controller->isViewLoaded())
            disconnect(appkit::FrameWatcher::of(controller->view()), nullptr, this, nullptr);
        if (delegate && delegate->releaseViewControllerForReuse(*controller))
            m_heldViewControllers.append(controller);
        else
            letGo(controller);
    }
    m_requiredHeight = 0;
    Q_EMIT viewControllersChanged();
}

void ListView::letGo(appkit::ViewController* controller)
{
    if (m_suppressDisposingViewControllers)
        appkit::removeFromSuperview(controller->view());
    else
        DisposeCenter::sharedCenter().disposeLater(controller);
}

void ListView::endHoldingViewControllers()
{
    m_holdsViewControllers = false;
    for (appkit::ViewController* controller : std::exchange(m_heldViewControllers, {}))
        letGo(controller);
}

void ListView::followArrangedObjects()
{
    const QVariant remembered = std::exchange(m_selectedObject, QVariant());
    m_representedObjects = m_arrayController ? m_arrayController->arrangedObjects() : QVariantList();
    takeOutItems(m_holdsViewControllers);
    createInitialViews();
    updateHeight();
    const qsizetype index = remembered.isValid() ? m_representedObjects.indexOf(remembered) : -1;
    changeSelectedIndex(index < 0 ? notFound : index);
}

void ListView::itemFrameChanged()
{
    if (m_observingItemFrames)
        layoutSubViews();
}

void ListView::layoutSubViews()
{
    if (m_duringLayout)
        return;
    m_duringLayout = true;
    double y = 0;
    for (appkit::ViewController* controller : std::as_const(m_viewControllers)) {
        QWidget* view = controller->view();
        // The view may adjust the frame it gets; its height is read again after.
        appkit::setFrame(view, appkit::roundedFrame(QRectF(0, y, width(), view->height())));
        y += view->height() + double(m_itemPadding);
    }
    m_requiredHeight = float(y);
    updateHeight();
    m_duringLayout = false;
}

void ListView::updateHeight()
{
    float wanted = m_requiredHeight;
    if (m_scrollView)
        wanted = std::max(wanted, float(m_scrollView->viewport()->height()));
    const QSize size(width(), int(std::ceil(wanted)));
    if (size != this->size())
        appkit::setFrameSize(this, size);
}

void ListView::setFrame(const QRect& frame)
{
    appkit::setFrame(this, frame);
    layoutSubViews();
}

bool ListView::isItemIndex(qint64 index) const
{
    return index >= 0 && index < m_viewControllers.size();
}

QWidget* ListView::itemView(qint64 index) const
{
    return isItemIndex(index) ? m_viewControllers.at(index)->view() : nullptr;
}

void ListView::changeSelectedIndex(qint64 index, bool setKeyView)
{
    if (index != m_selectedIndex) {
        const qint64 old = std::exchange(m_selectedIndex, index);
        if (auto* item = qobject_cast<ListItemView*>(itemView(old)))
            item->setIsSelected(false);
        if (QWidget* view = itemView(index)) {
            if (auto* item = qobject_cast<ListItemView*>(view))
                item->setIsSelected(true);
            scrollRectToVisible(view->geometry().adjusted(0, -100, 0, 100));
        }
        if (m_arrayController)
            m_arrayController->setSelectionIndex(index == notFound ? appkit::ArrayController::notFound : index);
        m_selectedObject = (index != notFound && m_arrayController) ? m_arrayController->selectedObjects().value(0) : QVariant();
        update();
    }
    if (isItemIndex(index) && setKeyView)
        selectKeyViewFollowingItem(index);
}

void ListView::scrollRectToVisible(const QRect& rect)
{
    if (!m_scrollView) {
        // A list inside a larger document (a page) has the scroll area around that document
        // bring the rectangle into view.
        scrollRectToVisibleInEnclosingScrollArea(rect);
        return;
    }
    QScrollBar* bar = m_scrollView->verticalScrollBar();
    const int visibleTop = -y();
    const int visibleHeight = m_scrollView->viewport()->height();
    if (rect.top() < visibleTop)
        bar->setValue(rect.top());
    else if (rect.bottom() + 1 > visibleTop + visibleHeight)
        bar->setValue(std::min(rect.top(), rect.bottom() + 1 - visibleHeight));
}

void ListView::scrollRectToVisibleInEnclosingScrollArea(const QRect& rect)
{
    for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(ancestor);
        QWidget* document = area ? area->widget() : nullptr;
        if (!document || !document->isAncestorOf(this))
            continue;
        const QRect inDocument(mapTo(document, rect.topLeft()), rect.size());
        area->ensureVisible(inDocument.center().x(), inDocument.center().y(), inDocument.width() / 2, inDocument.height() / 2);
        return;
    }
}

void ListView::scrollToView(qint64 index)
{
    QWidget* view = itemView(index);
    if (!view || !m_scrollView)
        return;
    const QRect item = view->geometry();
    const int visibleTop = -y();
    const int visibleBottom = visibleTop + m_scrollView->viewport()->height();
    int delta = 0;
    if (item.top() < visibleTop)
        delta = item.top() - visibleTop;
    else if (item.bottom() + 1 > visibleBottom)
        delta = item.bottom() + 1 - visibleBottom;
    if (delta != 0) {
        QScrollBar* bar = m_scrollView->verticalScrollBar();
        bar->setValue(bar->value() + delta);
    }
}

bool ListView::isFirstResponder() const
{
    return window() && window()->focusWidget() == this;
}

bool ListView::acceptsFirstResponder() const
{
    return focusPolicy() != Qt::NoFocus;
}

void ListView::connectKeyViews()
{
    m_keyViews.clear();
    for (qsizetype item = 0; item < m_viewControllers.size(); ++item) {
        QWidget* view = m_viewControllers.at(item)->view();
        QList<QWidget*> candidates{view};
        candidates += view->findChildren<QWidget*>();
        for (QWidget* candidate : std::as_const(candidates)) {
            if (candidate->focusPolicy() & Qt::TabFocus)
                m_keyViews.append({candidate, item});
        }
    }
}

void ListView::selectKeyViewFollowingItem(qsizetype item)
{
    QWidget* itemView = this->itemView(item);
    qsizetype start = -1;
    for (qsizetype i = 0; i < m_keyViews.size() && start < 0; ++i) {
        if (m_keyViews.at(i).item >= item && m_keyViews.at(i).view != itemView)
            start = i;
    }
    if (start < 0)
        start = 0;
    for (qsizetype step = 0; step < m_keyViews.size(); ++step) {
        QWidget* candidate = m_keyViews.at((start + step) % m_keyViews.size()).view;
        if (candidate && candidate->isEnabled() && candidate->isVisibleTo(window())) {
            candidate->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

bool ListView::focusNextPrevChild(bool next)
{
    // Tab runs through the items' key views in a loop, never out of the list.
    QWidget* focused = window() ? window()->focusWidget() : nullptr;
    qsizetype current = -1;
    for (qsizetype i = 0; i < m_keyViews.size(); ++i) {
        if (m_keyViews.at(i).view == focused)
            current = i;
    }
    if (current < 0)
        return QWidget::focusNextPrevChild(next);
    const qsizetype count = m_keyViews.size();
    for (qsizetype step = 1; step <= count; ++step) {
        QWidget* candidate = m_keyViews.at(((current + (next ? step : -step)) % count + count) % count).view;
        if (candidate && candidate->isEnabled() && candidate->isVisibleTo(window())) {
            candidate->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return true;
        }
    }
    return true;
}

void ListView::paintEvent(QPaintEvent* event)
{
    if (!m_backgroundColor.isValid())
        return;
    QPainter painter(this);
    painter.fillRect(event->rect(), m_backgroundColor);
}
