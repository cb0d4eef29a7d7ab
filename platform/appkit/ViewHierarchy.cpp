#include "ViewHierarchy.h"

#include "ViewController.h"
#include "Window.h"

#include <QWidget>

namespace appkit {

QList<QWidget*> subviews(const QWidget* view)
{
    QList<QWidget*> result;
    if (!view)
        return result;
    for (QObject* child : view->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow())
            result.append(widget);
    }
    return result;
}

QWidget* superview(const QWidget* view)
{
    if (!view || view->isWindow())
        return nullptr;
    return view->parentWidget();
}

void removeFromSuperview(QWidget* view)
{
    if (!view)
        return;
    QWidget* parent = superview(view);
    if (!parent)
        return;
    if (auto* window = qobject_cast<Window*>(parent); window && window->contentView() == view) {
        window->setContentView(nullptr);
        return;
    }
    releaseDetachedView(view);
}

void releaseDetachedView(QWidget* view)
{
    if (!view)
        return;
    view->hide();
    view->setParent(nullptr);
    if (!ViewController::controllerOwning(view))
        view->deleteLater();
}

} // namespace appkit
