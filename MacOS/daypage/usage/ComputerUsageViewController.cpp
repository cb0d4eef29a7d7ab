#include "ComputerUsageViewController.h"

#include "ComputerUsageElementView.h"

#include "Core/model/ComputerUsageElement.h"

ComputerUsageViewController::ComputerUsageViewController(QObject* parent)
    : ElementViewController(parent)
{
}

ComputerUsageViewController::~ComputerUsageViewController() = default;

bool ComputerUsageViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    const auto managed = std::dynamic_pointer_cast<ManagedObjectViewDescriptor>(descriptor);
    m_element = managed ? dynamic_cast<ComputerUsageElement*>(managed->object()) : nullptr;
    if (!m_element) {
        error(QStringLiteral("no computer usage element in descriptor '%@'"), descriptor.get());
        return false;
    }
    return ElementViewController::initWithDescriptor(descriptor, nibName);
}

QWidget* ComputerUsageViewController::loadView()
{
    m_view = new ComputerUsageElementView;
    m_view->resize(m_view->sizeHint());
    return m_view;
}

void ComputerUsageViewController::viewDidLoad()
{
    ElementViewController::viewDidLoad();
    m_awaked = true;
    m_view->prepare(m_element);
    m_itemsObservation = m_element->observe(m_element->itemsKey(), [this](const store::Change&) { m_view->prepare(m_element); });
}

void ComputerUsageViewController::dispose()
{
    if (m_awaked) {
        m_awaked = false;
        m_itemsObservation.cancel();
    }
    ElementViewController::dispose();
}
