#include "FeelingElementViewController.h"

#include "FeelingElementMatrix.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/model/Day.h"
#include "Core/model/FeelingElement.h"
#include "Core/registry/ElementInfo.h"
#include "platform/objectstore/Context.h"

#include <QHBoxLayout>

FeelingElementViewController::FeelingElementViewController(QObject* parent)
    : ElementViewController(parent)
{
}

FeelingElementViewController::~FeelingElementViewController() = default;

bool FeelingElementViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    const auto managed = std::dynamic_pointer_cast<ManagedObjectViewDescriptor>(descriptor);
    m_feelingElement = managed ? dynamic_cast<FeelingElement*>(managed->object()) : nullptr;
    if (!m_feelingElement) {
        error(QStringLiteral("no feeling element in descriptor '%@'"), descriptor.get());
        return false;
    }
    if (ElementInfo* info = ElementInfo::elementInfoForElementClass(&FeelingElement::staticEntityClass()))
        m_configuration = info->configuration();
    return ElementViewController::initWithDescriptor(descriptor, nibName);
}

QWidget* FeelingElementViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName);
    auto* layout = new QHBoxLayout(view);
    layout->setContentsMargins(8, 4, 8, 4);
    m_matrix = new FeelingElementMatrix(view);
    layout->addWidget(m_matrix);
    layout->addStretch();
    view->resize(m_matrix->sizeHint() + QSize(16, 8));
    return view;
}

void FeelingElementViewController::viewDidLoad()
{
    ElementViewController::viewDidLoad();
    m_awaked = true;
    valueDidChange();
    m_valueObservation = m_feelingElement->observe(FeelingElement::valueKey, [this](const store::Change&) { valueDidChange(); });
    connect(m_matrix, &FeelingValueMatrix::cellClicked, this, &FeelingElementViewController::cellClicked);
    m_matrix->setDeselectHandler([this] { deselectValue(); });
}

void FeelingElementViewController::valueDidChange()
{
    const std::optional<qint64> value = m_feelingElement->value();
    m_matrix->selectCellWithTag(value ? std::optional<int>(int(*value)) : std::nullopt);
}

bool FeelingElementViewController::showsToday() const
{
    const Day* day = m_feelingElement->day();
    return day && day->date() == m_clock.today();
}

void FeelingElementViewController::noteValueForToday(const QVariant& date, const QVariant& value)
{
    if (!m_configuration || !showsToday())
        return;
    m_configuration->setValue(date, lastSpecifyDateKey);
    m_configuration->setValue(value, lastSpecifyValueKey);
}

void FeelingElementViewController::cellClicked(int tag)
{
    info(QStringLiteral("user selected a feeling value"));
    m_feelingElement->setValue(qint64(tag));
    noteValueForToday(m_clock.today(), tag);
    if (store::Context* context = m_feelingElement->managedObjectContext())
        context->processPendingChanges();
    m_matrix->setFocus(Qt::MouseFocusReason);
}

void FeelingElementViewController::deselectValue()
{
    m_feelingElement->setValue(std::nullopt);
    noteValueForToday(QVariant(), QVariant());
    if (store::Context* context = m_feelingElement->managedObjectContext())
        context->processPendingChanges();
    m_matrix->setFocus(Qt::MouseFocusReason);
}

void FeelingElementViewController::dispose()
{
    if (m_awaked) {
        m_awaked = false;
        m_valueObservation.cancel();
        if (m_matrix)
            disconnect(m_matrix, nullptr, this, nullptr);
    }
    ElementViewController::dispose();
}
