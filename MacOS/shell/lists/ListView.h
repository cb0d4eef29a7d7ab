#pragma once

#include "ListViewDelegate.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/ArrayController.h"
#include "platform/appkit/ViewController.h"
#include "platform/foundation/Disposable.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QScrollArea>
#include <QVariant>
#include <QVariantAnimation>
#include <QWidget>

// A vertical list of views, one view controller per arranged object of an array controller,
// stacked from the top at the list's width, each at its own height, with a gap below each.
// The list rebuilds its items whenever the arrangement changes and keeps the selected object
// selected; its selection is the array controller's. The arrow keys and the mouse move the
// selection, Tab runs through the items in a loop, and with its delegate's consent items can be
// dragged into another order. Inside a scroll area the list is at least as high as what shows
// and scrolls the selected item into view. Main thread only.
class ListView : public QWidget, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    static constexpr qint64 notFound = appkit::ArrayController::notFound;
    // A drag starts once the pointer has moved this far up or down.
    static constexpr double dragThreshold = 10;
    // How long items take to slide aside during a drag, in milliseconds.
    static constexpr int slideDuration = 500;

    explicit ListView(QWidget* parent = nullptr);
    ~ListView() override;

    // Without a delegate's controller, one of this class is made for the interface of this name.
    QString nibName() const { return m_nibName; }
    void setNibName(const QString& name) { m_nibName = name; }
    const QMetaObject* viewControllerClass() const { return m_viewControllerClass; }
    void setViewControllerClass(const QMetaObject* controllerClass) { m_viewControllerClass = controllerClass; }

    // A QObject that offers ListViewDelegate; held weakly.
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    appkit::ArrayController* arrayController() const { return m_arrayController; }
    void setArrayController(appkit::ArrayController* controller) { m_arrayController = controller; }

    // White at first; invalid draws nothing.
    QColor backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(const QColor& colour);
    // The gap below every item; takes effect at the next layout.
    float itemPadding() const { return m_itemPadding; }
    void setItemPadding(float padding) { m_itemPadding = padding; }
    // Removing the items then only takes their views out instead of disposing the controllers.
    bool suppressDisposingViewControllers() const { return m_suppressDisposingViewControllers; }
    void setSuppressDisposingViewControllers(bool suppress) { m_suppressDisposingViewControllers = suppress; }

    // One controller per arranged object, in order; the list owns them.
    const QList<appkit::ViewController*>& viewControllers() const { return m_viewControllers; }
    // None, logged, for an index outside the list.
    appkit::ViewController* viewControllerForIndex(int index) const;

    // Connects the list to its array controller and scroll area and builds the items; once,
    // after the array controller and the delegate are set.
    void start();
    bool isStarted() const { return m_started; }
    void dispose() override;

    qint64 selectedIndex() const { return m_selectedIndex; }
    QVariant selectedObject() const { return m_selectedObject; }
    void changeSelectedIndex(qint64 index, bool setKeyView = true);
    void scrollToView(qint64 index);
    // Whether the list itself has the keyboard in its window.
    bool isFirstResponder() const;
    // Whether a press gives the list the keyboard: only when its focus policy allows it.
    virtual bool acceptsFirstResponder() const;

    // Until endHoldingViewControllers(), the controllers of items that go are kept, released
    // from their objects by the delegate, and the items made next take them before new ones are
    // made: a page of the same kinds of items for other objects keeps its views.
    void holdViewControllersForReuse() { m_holdsViewControllers = true; }
    // Lets go of the controllers that no item took.
    void endHoldingViewControllers();
    qsizetype heldViewControllerCount() const { return m_heldViewControllers.size(); }

    std::unique_ptr<appkit::ViewController> newViewControllerForRepresentedObject(const QVariant& object);
    void createInitialViews();
    void destroyAllSubviews();
    void layoutSubViews();
    void updateHeight();
    // Sets the list's frame and lays the items out.
    void setFrame(const QRect& frame);

    float requiredHeight() const { return m_requiredHeight; }
    QScrollArea* scrollView() const { return m_scrollView; }
    bool allowsReordering() const { return m_allowReordering; }
    // The item being dragged, notFound when no drag runs, and the slot it would drop into.
    qint64 draggingIndex() const { return m_draggingIndex; }
    qint64 draggingTargetIndex() const { return m_draggingTargetIndex; }

Q_SIGNALS:
    // The item controllers were dropped or built anew.
    void viewControllersChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct KeyView {
        QPointer<QWidget> view;
        qsizetype item;
    };

    ListViewDelegate* delegateInterface() const;
    void takeOutItems(bool holdForReuse);
    void letGo(appkit::ViewController* controller);
    appkit::ViewController* heldViewControllerFor(const QVariant& object);
    void followArrangedObjects();
    void itemFrameChanged();
    QWidget* itemView(qint64 index) const;
    bool isItemIndex(qint64 index) const;
    void connectKeyViews();
    void selectKeyViewFollowingItem(qsizetype item);
    void scrollRectToVisible(const QRect& rect);
    void scrollRectToVisibleInEnclosingScrollArea(const QRect& rect);
    void startDrag();
    void dragStep(const QPointF& point);
    void findDragTarget(const QPointF& point);
    void slideView(QWidget* view, const QRect& frame);
    void drop();

    QString m_nibName;
    const QMetaObject* m_viewControllerClass;
    QPointer<QObject> m_delegate;
    QPointer<appkit::ArrayController> m_arrayController;
    QList<appkit::ViewController*> m_viewControllers;
    QList<KeyView> m_keyViews;
    bool m_started = false;
    QPointer<QScrollArea> m_scrollView;
    float m_requiredHeight = 0;
    QColor m_backgroundColor{Qt::white};
    qint64 m_selectedIndex = notFound;
    qint64 m_draggingIndex = notFound;
    QPointF m_lastMouseDownOrDragPoint;
    QList<QRect> m_originalFramesBeforeDragging;
    qint64 m_draggingTargetIndex = notFound;
    QList<qsizetype> m_draggingTargetIndexArray;
    QHash<QWidget*, QPointer<QVariantAnimation>> m_viewAnimations;
    bool m_duringLayout = false;
    bool m_observingItemFrames = true;
    float m_itemPadding = 0;
    QVariant m_selectedObject;
    bool m_suppressDisposingViewControllers = false;
    bool m_holdsViewControllers = false;
    QList<appkit::ViewController*> m_heldViewControllers;
    QVariantList m_representedObjects;
    bool m_allowReordering = false;
    QList<QMetaObject::Connection> m_startConnections;
};
