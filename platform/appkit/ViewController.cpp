#include "ViewController.h"

#include <QVariant>
#include <QWidget>

namespace appkit {
namespace {

const char* const ownerProperty = "appkit_viewController";

} // namespace

ViewController::ViewController(QObject* parent)
    : QObject(parent)
{
}

ViewController::~ViewController()
{
    for (const QPointer<QWidget>& adopted : std::as_const(m_adoptedViews))
        delete adopted.data();
    delete m_view.data();
}

QWidget* ViewController::view()
{
    if (!m_viewLoaded) {
        m_viewLoaded = true;
        m_view = loadView();
        adoptView(m_view);
        viewDidLoad();
    }
    return m_view;
}

bool ViewController::isViewLoaded() const
{
    return m_viewLoaded;
}

QString ViewController::title() const
{
    return m_title;
}

void ViewController::setTitle(const QString& title)
{
    if (title == m_title)
        return;
    m_title = title;
    Q_EMIT titleChanged(title);
}

void ViewController::setRepresentedObject(const QVariant& object)
{
    if (object == m_representedObject && object.metaType() == m_representedObject.metaType())
        return;
    m_representedObject = object;
    Q_EMIT representedObjectChanged();
}

void ViewController::dispose()
{
}

ViewController* ViewController::controllerOwning(const QWidget* view)
{
    return view ? qobject_cast<ViewController*>(view->property(ownerProperty).value<QObject*>()) : nullptr;
}

void ViewController::adoptView(QWidget* view)
{
    if (!view || controllerOwning(view) == this)
        return;
    view->setProperty(ownerProperty, QVariant::fromValue(static_cast<QObject*>(this)));
    if (view != m_view)
        m_adoptedViews.append(view);
}

QWidget* ViewController::loadView()
{
    return new QWidget;
}

void ViewController::viewDidLoad()
{
}

} // namespace appkit
