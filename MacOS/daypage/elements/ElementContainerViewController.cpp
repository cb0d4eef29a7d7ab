#include "ElementContainerViewController.h"

#include "ElementContainerView.h"
#include "ElementErrorViewController.h"
#include "ElementViewController.h"
#include "SummaryLineValueTransformers.h"

#include "Core/model/Element.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/layout/LayoutManager.h"
#include "MacOS/shell/views/ContainerView.h"
#include "MacOS/shell/views/ManagedObjectViewDescriptor.h"
#include "platform/appkit/FrameWatcher.h"

#include <cmath>

namespace {

// Made once: every box shows its summary line through the same transformer.
const ElementContainerSummaryLineValueTransformer& summaryLineTransformer()
{
    static const ElementContainerSummaryLineValueTransformer transformer;
    return transformer;
}

} // namespace

ElementContainerViewController::ElementContainerViewController(ElementInfo* elementInfo, Element* element, QObject* parent)
    : appkit::ViewController(parent)
    , m_element(element)
    , m_elementInfo(elementInfo)
{
    setNibName(QStringLiteral("ElementContainerView"));
}

ElementContainerViewController::~ElementContainerViewController() = default;

QWidget* ElementContainerViewController::loadView()
{
    m_view = new ElementContainerView(this);
    if (m_initialWidth > 0)
        appkit::setFrameSize(m_view, QSize(m_initialWidth, m_view->height()));
    return m_view;
}

ElementContainerView* ElementContainerViewController::containerView() const
{
    return m_view;
}

ContainerView* ElementContainerViewController::elementContainer() const
{
    return m_view ? m_view->container() : nullptr;
}

ContainerView* ElementContainerViewController::toolbarContainer() const
{
    return m_view ? m_view->toolbarContainerView() : nullptr;
}

appkit::ViewController* ElementContainerViewController::elementViewController() const
{
    return elementContainer() ? elementContainer()->currentViewController() : nullptr;
}

void ElementContainerViewController::viewDidLoad()
{
    m_layoutManager = new LayoutManager(this);
    ContainerView* container = elementContainer();
    container->setWidthSizeMode(0);
    container->setHeightSizeMode(1);

    wireElementView();
    m_view->setImage(m_elementInfo ? m_elementInfo->image() : QImage());
    m_view->setTitle(m_elementInfo ? m_elementInfo->title() : QString());
    m_view->setElementHasConfigurationView(m_elementInfo && m_elementInfo->configurationViewControllerClass());
    updateHeight();
    m_containerFrameObservation
        = connect(appkit::FrameWatcher::of(container), &appkit::FrameWatcher::frameChanged, this, &ElementContainerViewController::containerViewFrameDidChange);
    m_awaked = true;
}

// Makes the element view, or has the one kept show the element, and shows its summary line and
// its toolbar in the title bar.
void ElementContainerViewController::wireElementView()
{
    QWidget* toolbarView = nullptr;
    try {
        showElementView();
        if (auto* controller = qobject_cast<ElementViewController*>(elementContainer()->currentViewController())) {
            toolbarView = controller->toolbarView();
            m_view->setSubTitle(summaryLineTransformer().transformedValue(controller->summaryLine()).toString());
            m_subtitleBinding = connect(controller, &ElementViewController::summaryLineChanged, m_view, [this](const QString& line) {
                m_view->setSubTitle(summaryLineTransformer().transformedValue(line).toString());
            });
        }
    } catch (const foundation::Exception& exception) {
        showError(exception);
    } catch (const std::exception& exception) {
        showError(foundation::Exception(QStringLiteral("std::exception"), QString::fromLocal8Bit(exception.what())));
    }
    showToolbarView(toolbarView);
}

void ElementContainerViewController::showToolbarView(QWidget* toolbarView)
{
    ContainerView* toolbar = toolbarContainer();
    if (!toolbarView || m_printing) {
        toolbar->setContentView(nullptr);
        toolbar->hide();
        return;
    }
    toolbar->setWidthSizeMode(1);
    toolbar->setHeightSizeMode(0);
    toolbar->setContentView(toolbarView);
    toolbar->show();
    if (!std::exchange(m_toolbarConstrained, true))
        m_layoutManager->addConstrain(LayoutConstrain::constrain(toolbar, 2, elementContainer(), 2, -5.0f));
}

bool ElementContainerViewController::releaseElementForReuse()
{
    if (!m_awaked || m_printing || !m_element)
        return false;
    disconnect(m_subtitleBinding);
    m_highlights.clear();
    auto* controller = qobject_cast<ElementViewController*>(elementViewController());
    if (!controller || !controller->releaseElementForReuse())
        elementContainer()->setDescriptor(nullptr);
    m_view->setSubTitle(QString());
    m_view->stopFlash();
    m_element = nullptr;
    return true;
}

bool ElementContainerViewController::showElement(Element* element)
{
    if (!m_awaked || m_element || !element)
        return false;
    m_element = element;
    setRepresentedObject(QVariant::fromValue(static_cast<store::ManagedObject*>(element)));
    wireElementView();
    updateHeight();
    return true;
}

void ElementContainerViewController::showElementView()
{
    const QMetaObject* controllerClass = m_elementInfo ? m_elementInfo->viewControllerClass() : nullptr;
    if (!controllerClass)
        throw foundation::Exception(QStringLiteral("Lorvendale"), foundation::format(QStringLiteral("unable to get view controller class for element %@"),
                                                                                     m_elementInfo ? m_elementInfo->id() : QString()));
    const QVariantMap state{{ElementViewController::printingKey, m_printing}};
    // Named as the registry names it: a program may register a class under another name.
    const QString className = m_elementInfo->dictionary().value(ElementInfo::viewControllerClassKey).toString();
    const auto descriptor = ManagedObjectViewDescriptor::make(state, className, m_element);
    elementContainer()->setDescriptor(descriptor);
}

void ElementContainerViewController::showError(const foundation::Exception& exception)
{
    const QString text = exception.callStackSymbols().isEmpty()
        ? exception.description()
        : exception.description() + QLatin1Char('\n') + exception.callStackSymbols().join(QLatin1Char('\n'));
    error(QStringLiteral("error loading view: %@"), text);
    elementContainer()->setCurrentViewController(new ElementErrorViewController(exception));
}

void ElementContainerViewController::containerViewFrameDidChange()
{
    updateHeight();
}

void ElementContainerViewController::updateHeight()
{
    QWidget* box = view();
    ContainerView* container = elementContainer();
    const int height = int(std::lround(ElementContainerView::headerHeight)) + container->height();
    if (box->height() == height)
        return;
    disconnect(m_containerFrameObservation);
    appkit::setFrameSize(box, QSize(box->width(), height));
    if (m_awaked)
        m_containerFrameObservation
            = connect(appkit::FrameWatcher::of(container), &appkit::FrameWatcher::frameChanged, this, &ElementContainerViewController::containerViewFrameDidChange);
}

void ElementContainerViewController::setHighlights(const SearchHighlight::List& highlights)
{
    if (highlights == m_highlights)
        return;
    m_highlights = highlights;
    appkit::ViewController* controller = elementViewController();
    if (auto* elementController = qobject_cast<ElementViewController*>(controller))
        elementController->highlight(highlights);
    else
        error(QStringLiteral("wrong view controller type '%@'"), controller);
}

void ElementContainerViewController::flash()
{
    if (m_view)
        m_view->flash();
}

void ElementContainerViewController::dispose()
{
    if (m_awaked) {
        disconnect(m_subtitleBinding);
        disconnect(m_containerFrameObservation);
        DisposeCenter::sharedCenter().disposeRef(&m_layoutManager);
        if (m_view)
            m_view->dispose();
    }
    appkit::ViewController::dispose();
}
