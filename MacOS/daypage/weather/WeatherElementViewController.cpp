#include "WeatherElementViewController.h"

#include "Core/elementsettings/WeatherElementConfigurationNode.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/Day.h"
#include "Core/model/Diary.h"
#include "Core/model/WeatherElement.h"
#include "Core/registry/ElementInfo.h"
#include "MacOS/collectors/weather/WeatherDataCollector.h"
#include "MacOS/daypage/elements/ElementConfigurationSheet.h"
#include "MacOS/diagrams/weather/WeatherValueTransformers.h"
#include "MacOS/shell/controls/AutoWidthTextField.h"
#include "MacOS/shell/dispose/DisposeCenter.h"
#include "MacOS/shell/layout/LayoutManager.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "platform/appkit/Beep.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/objectstore/Context.h"

#include <QLabel>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>

namespace {

constexpr int viewWidth = 400;
constexpr int iconSize = 48;
constexpr int margin = 8;
constexpr int lineHeight = 20;
constexpr int indicatorSize = 16;
constexpr int indicatorGap = 6;

QString numberText(const std::optional<qint64>& value)
{
    return WeatherTempValueTransformer().transformedValue(value ? QVariant(*value) : QVariant()).toString();
}

} // namespace

WeatherElementViewController::WeatherElementViewController(QObject* parent)
    : ElementViewController(parent)
    , m_dayDetector(&CurrentDayDetector::sharedDetector())
{
}

WeatherElementViewController::~WeatherElementViewController() = default;

bool WeatherElementViewController::initWithDescriptor(const ViewDescriptor::Pointer& descriptor)
{
    const auto managed = std::dynamic_pointer_cast<ManagedObjectViewDescriptor>(descriptor);
    m_weatherElement = managed ? dynamic_cast<WeatherElement*>(managed->object()) : nullptr;
    if (!m_weatherElement) {
        error(QStringLiteral("no weather element in descriptor '%@'"), descriptor.get());
        return false;
    }
    if (ElementInfo* info = ElementInfo::elementInfoForElementClass(&WeatherElement::staticEntityClass()))
        m_configuration = qobject_cast<WeatherElementConfigurationNode*>(info->configuration());
    setRepresentedObject(QVariant::fromValue(static_cast<store::ManagedObject*>(m_weatherElement)));
    return ElementViewController::initWithDescriptor(descriptor, nibName);
}

QWidget* WeatherElementViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName);

    m_emptyView = new QWidget(view);
    auto* emptyText = new QLabel(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("NoWeatherRecorded")), m_emptyView);
    emptyText->setEnabled(false);
    emptyText->setGeometry(margin, margin / 2, viewWidth - 2 * margin, lineHeight);
    m_emptyView->setGeometry(0, 0, viewWidth, lineHeight + margin);

    m_notEmptyView = new QWidget(view);
    m_weatherTypeImageView = new QLabel(m_notEmptyView);
    m_weatherTypeImageView->setGeometry(margin, margin, iconSize, iconSize);
    const int labelsLeft = margin + iconSize + 2 * margin;
    m_maxLabelTextField = new AutoWidthTextField(m_notEmptyView, QRect(labelsLeft, margin + 4, 10, lineHeight));
    m_maxLabelTextField->setText(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("MaxTempLabel")));
    m_minLabelTextField = new AutoWidthTextField(m_notEmptyView, QRect(labelsLeft, margin + 4 + lineHeight, 10, lineHeight));
    m_minLabelTextField->setText(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("MinTempLabel")));
    m_maxTempTextField = new QLabel(m_notEmptyView);
    m_maxTempTextField->setGeometry(labelsLeft, margin + 4, 120, lineHeight);
    m_minTempTextField = new QLabel(m_notEmptyView);
    m_minTempTextField->setGeometry(labelsLeft, margin + 4 + lineHeight, 120, lineHeight);
    m_notEmptyView->setGeometry(0, 0, viewWidth, iconSize + 2 * margin);

    // The fetch button sits in the box's title bar, its spinner to its left.
    m_toolbar = new QWidget;
    m_fetchProgressIndicator = new QProgressBar(m_toolbar);
    m_fetchProgressIndicator->setRange(0, 0);
    m_fetchProgressIndicator->setTextVisible(false);
    m_fetchProgressIndicator->setGeometry(0, 2, indicatorSize, indicatorSize);
    m_fetchProgressIndicator->hide();
    m_fetchButton = new QPushButton(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("FetchButtonTitle")), m_toolbar);
    m_fetchButton->setFocusPolicy(Qt::NoFocus);
    m_fetchButton->move(indicatorSize + indicatorGap, 0);
    m_toolbar->resize(indicatorSize + indicatorGap, lineHeight);
    setToolbarView(m_toolbar);

    view->resize(viewWidth, m_notEmptyView->height());
    return view;
}

void WeatherElementViewController::viewDidLoad()
{
    ElementViewController::viewDidLoad();
    m_fetchWeatherButtonTitle = m_fetchButton->text();
    m_layoutManager = new LayoutManager(this);
    m_awaked = true;

    connect(m_fetchButton, &QPushButton::clicked, this, &WeatherElementViewController::fetchWeather);
    if (m_configuration)
        m_configurationObservation = connect(m_configuration, &ConfigurationNode::valueChanged, this, &WeatherElementViewController::configurationValueChanged);

    // The temperatures stand 10 points right of the wider label.
    AutoWidthTextField* widerLabel = m_maxLabelTextField->width() > m_minLabelTextField->width() ? m_maxLabelTextField.data() : m_minLabelTextField.data();
    m_layoutManager->addConstrain(LayoutConstrain::constrain(m_maxTempTextField, 0, widerLabel, 2, 10.0f));
    m_layoutManager->addConstrain(LayoutConstrain::constrain(m_minTempTextField, 0, widerLabel, 2, 10.0f));
    bindElement();
}

void WeatherElementViewController::bindElement()
{
    m_weatherElement = dynamic_cast<WeatherElement*>(element());
    m_dayDetector->addObserver(this, elementDay());
    updateFetchButtonVisibility();
    updateVisibleView();

    m_emptyObservation = m_weatherElement->observe(Element::isEmptyKey, [this](const store::Change& change) {
        if (!change.isPrior)
            updateVisibleView();
    });
    const auto temperatureChanged = [this](const store::Change& change) {
        if (!change.isPrior)
            updateMinMaxTempLabels();
    };
    m_maxTempObservation = m_weatherElement->observe(QStringLiteral("maxTemp"), temperatureChanged);
    m_minTempObservation = m_weatherElement->observe(QStringLiteral("minTemp"), temperatureChanged);
    m_typeObservation = m_weatherElement->observe(WeatherElement::typeKey, [this](const store::Change& change) {
        if (!change.isPrior)
            updateWeatherTypeImage();
    });
    updateWeatherTypeImage();
    updateMinMaxTempLabels();
    updateFetchButtonTitle();
}

// A fetch under way was for the element that goes: it is dropped with its reply.
void WeatherElementViewController::unbindElement()
{
    m_dayDetector->removeObserver(this);
    m_emptyObservation.cancel();
    m_maxTempObservation.cancel();
    m_minTempObservation.cancel();
    m_typeObservation.cancel();
    DisposeCenter::sharedCenter().disposeLater(&m_fetcher);
    m_fetchButton->setEnabled(true);
    m_fetchProgressIndicator->hide();
    m_weatherElement = nullptr;
}

QDateTime WeatherElementViewController::elementDay() const
{
    const Day* day = m_weatherElement ? m_weatherElement->day() : nullptr;
    return day ? day->date() : QDateTime();
}

void WeatherElementViewController::configurationValueChanged(const QString& property)
{
    if (property == WeatherElementConfigurationNode::degreeUnitProperty || property == WeatherElementConfigurationNode::degreeUnitKey)
        updateMinMaxTempLabels();
    else if (property == WeatherDataCollector::locationKey)
        updateFetchButtonTitle();
}

void WeatherElementViewController::updateMinMaxTempLabels()
{
    m_maxTempTextField->setText(numberText(m_weatherElement->maxTemp()));
    m_minTempTextField->setText(numberText(m_weatherElement->minTemp()));
}

void WeatherElementViewController::updateWeatherTypeImage()
{
    const std::optional<qint64> type = m_weatherElement->type();
    const QImage image = WeatherTypeImageValueTransformer().transformedValue(type ? QVariant(*type) : QVariant()).value<QImage>();
    m_weatherTypeImageView->setPixmap(image.isNull() ? QPixmap() : QPixmap::fromImage(image.scaled(iconSize, iconSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void WeatherElementViewController::updateVisibleView()
{
    const bool empty = m_weatherElement->isEmpty();
    m_emptyView->setVisible(empty);
    m_notEmptyView->setVisible(!empty);
    // The box follows the height of what is shown.
    appkit::setFrameSize(view(), QSize(view()->width(), (empty ? m_emptyView : m_notEmptyView)->height()));
}

bool WeatherElementViewController::isLocationConfigured() const
{
    return m_configuration && !m_configuration->value(WeatherDataCollector::locationKey).toString().isEmpty();
}

void WeatherElementViewController::updateFetchButtonTitle()
{
    m_fetchButton->setText(isLocationConfigured() ? m_fetchWeatherButtonTitle
                                                  : LocalizationAdditions::localizedStringForKey(this, QStringLiteral("ConfigureButtonTitle")));
    m_fetchButton->adjustSize();
    appkit::setFrameSize(m_toolbar, QSize(m_fetchButton->x() + m_fetchButton->width(), m_toolbar->height()));
}

void WeatherElementViewController::updateFetchButtonVisibility()
{
    m_fetchButton->setVisible(m_dayDetector->isCurrentDay(elementDay()));
}

void WeatherElementViewController::setDayDetector(CurrentDayDetector& detector)
{
    if (m_awaked) {
        m_dayDetector->removeObserver(this);
        detector.addObserver(this, elementDay());
    }
    m_dayDetector = &detector;
    if (m_awaked)
        updateFetchButtonVisibility();
}

void WeatherElementViewController::currentDayDetectorChangedForDay(CurrentDayDetector&, const QDateTime&)
{
    updateFetchButtonVisibility();
}

QWidget* WeatherElementViewController::sheetWindow() const
{
    return isViewLoaded() ? m_notEmptyView->window() : nullptr;
}

void WeatherElementViewController::fetchWeather()
{
    if (!isLocationConfigured()) {
        auto* alert = new AlertSheet;
        alert->setMessage(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("AlertSheet_ConfigurationRequired")));
        QPointer<WeatherElementViewController> self(this);
        alert->addButton(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("AlertSheet_OpenConfiguration")), [self] {
            if (self)
                self->openConfigurationSheet();
        });
        alert->addCancelButton();
        alert->beginSheetModalForWindow(sheetWindow());
        return;
    }
    m_fetchButton->setEnabled(false);
    m_fetchProgressIndicator->show();
    DisposeCenter::sharedCenter().disposeLater(&m_fetcher);
    m_fetcher = new WeatherFetcher(this, this);
    m_fetcher->startFetch(m_configuration->value(WeatherDataCollector::locationKey).toString());
}

void WeatherElementViewController::openConfigurationSheet()
{
    ElementInfo* info = ElementInfo::elementInfoForElementClass(&WeatherElement::staticEntityClass());
    if (!info) {
        appkit::beep();
        return;
    }
    const Day* day = m_weatherElement->day();
    ElementConfigurationSheet::begin(info, day ? day->diary() : nullptr, sheetWindow());
}

// The fetcher is inside its own call-back here: it goes at the next turn of the event loop.
void WeatherElementViewController::endFetch()
{
    DisposeCenter::sharedCenter().disposeLater(&m_fetcher);
    m_fetchButton->setEnabled(true);
    m_fetchProgressIndicator->hide();
}

void WeatherElementViewController::fetchCompletedWithType(int type, int minTemp, int maxTemp)
{
    endFetch();
    m_weatherElement->setType(qint64(type));
    m_weatherElement->setMinTemp(qint64(minTemp));
    m_weatherElement->setMaxTemp(qint64(maxTemp));
    if (store::Context* context = m_weatherElement->managedObjectContext())
        context->processPendingChanges();
}

void WeatherElementViewController::fetchFailed()
{
    endFetch();
    AlertSheet::beginSheetWithMessage(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("FetchWeatherFailed")), sheetWindow());
}

void WeatherElementViewController::dispose()
{
    if (m_awaked) {
        m_awaked = false;
        m_dayDetector->removeObserver(this);
        if (m_configuration)
            disconnect(m_configurationObservation);
        m_emptyObservation.cancel();
        m_maxTempObservation.cancel();
        m_minTempObservation.cancel();
        m_typeObservation.cancel();
        DisposeCenter::sharedCenter().disposeRef(&m_layoutManager);
    }
    // A reply still under way is dropped with its request.
    DisposeCenter::sharedCenter().disposeLater(&m_fetcher);
    ElementViewController::dispose();
}
