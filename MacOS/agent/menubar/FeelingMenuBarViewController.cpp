#include "FeelingMenuBarViewController.h"

#include "MenuBarView.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "MacOS/collectors/days/CurrentDayDetector.h"
#include "MacOS/collectors/framework/MenuBarMessage.h"
#include "MacOS/collectors/usage/DaemonFeelingDataCollector.h"
#include "MacOS/daypage/feeling/FeelingValueMatrix.h"

#include <QVBoxLayout>

FeelingMenuBarViewController::FeelingMenuBarViewController(ElementInfo* elementInfo, QObject* parent)
    : MenuBarViewController(elementInfo, nibName, parent)
{
    m_dayObservation = connect(&environment().currentDayDetector(), &CurrentDayDetector::currentDayChanged, this, [this] {
        updateHighlight();
        updateSelectedValue();
    });
    if (configuration())
        m_configurationObservation = connect(configuration(), &ConfigurationNode::valueChanged, this, &FeelingMenuBarViewController::configurationChanged);
    updateHighlight();
}

FeelingMenuBarViewController::~FeelingMenuBarViewController()
{
    dispose();
}

QWidget* FeelingMenuBarViewController::loadView()
{
    auto* view = new MenuBarView;
    view->setObjectName(nibName);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(12, 2, 12, 4);
    m_matrix = new FeelingValueMatrix(view);
    layout->addWidget(m_matrix, 0, Qt::AlignHCenter);
    connect(m_matrix, &FeelingValueMatrix::cellClicked, this, &FeelingMenuBarViewController::cellClicked);
    m_awaked = true;
    return view;
}

void FeelingMenuBarViewController::configurationChanged(const QString& property)
{
    if (property != DaemonFeelingDataCollector::lastSpecifyDateKey && property != DaemonFeelingDataCollector::lastSpecifyValueKey)
        return;
    updateHighlight();
    updateSelectedValue();
}

bool FeelingMenuBarViewController::recordedToday() const
{
    if (!configuration())
        return false;
    const QDateTime date = configuration()->value(DaemonFeelingDataCollector::lastSpecifyDateKey).toDateTime();
    return date.isValid() && date >= environment().clock.today();
}

void FeelingMenuBarViewController::updateHighlight()
{
    setHighlighted(!recordedToday());
}

void FeelingMenuBarViewController::updateSelectedValue()
{
    if (!m_awaked || !m_matrix)
        return;
    const QDateTime date = configuration() ? configuration()->value(DaemonFeelingDataCollector::lastSpecifyDateKey).toDateTime() : QDateTime();
    const QVariant value = configuration() ? configuration()->value(DaemonFeelingDataCollector::lastSpecifyValueKey) : QVariant();
    if (date.isValid() && date == environment().clock.today() && value.isValid())
        m_matrix->selectCellWithTag(value.toInt());
    else
        m_matrix->deselectAllCells();
}

void FeelingMenuBarViewController::cellClicked()
{
    info(QStringLiteral("user selected a feeling value"));
    // The message leaves after the click has been handled, from the main thread.
    QMetaObject::invokeMethod(this, [this] {
        const std::optional<int> tag = m_matrix ? m_matrix->selectedTag() : std::nullopt;
        if (!tag)
            return;
        const bool sent = postMessage(MenuBarMessage::feelingValueMessage, QVariant::fromValue(qint64(*tag)));
        // The faces show what is recorded, not the click: the choice shows once the holder's
        // collector has recorded it.
        updateSelectedValue();
        if (sent)
            closeMenu();
    }, Qt::QueuedConnection);
}

void FeelingMenuBarViewController::dispose()
{
    disconnect(m_configurationObservation);
    disconnect(m_dayObservation);
    MenuBarViewController::dispose();
}
