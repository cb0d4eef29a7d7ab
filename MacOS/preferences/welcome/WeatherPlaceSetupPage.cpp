#include "WeatherPlaceSetupPage.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/logging/LocalizationAdditions.h"
#include "platform/appkit/Beep.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QVBoxLayout>

#include <cmath>

namespace {

std::optional<double> coordinate(const QString& text, double limit)
{
    QString typed = text.trimmed();
    // Either decimal separator, whatever the locale.
    typed.replace(QLatin1Char(','), QLatin1Char('.'));
    bool read = false;
    const double value = typed.toDouble(&read);
    if (!read || !std::isfinite(value) || std::abs(value) > limit)
        return std::nullopt;
    return value;
}

} // namespace

WeatherPlaceSetupPage::WeatherPlaceSetupPage(QObject* parent)
    : ElementConfigurationViewController(parent)
{
}

WeatherPlaceSetupPage::~WeatherPlaceSetupPage() = default;

bool WeatherPlaceSetupPage::initWithConfiguration(ConfigurationNode* configuration, Diary*)
{
    m_configuration = configuration;
    return configuration != nullptr;
}

bool WeatherPlaceSetupPage::requiresConfiguration(ConfigurationNode* configuration) const
{
    return configuration && configuration->value(locationKey).toString().trimmed().isEmpty();
}

std::optional<QString> WeatherPlaceSetupPage::locationFromCoordinates(const QString& latitude, const QString& longitude)
{
    const std::optional<double> north = coordinate(latitude, 90);
    const std::optional<double> east = coordinate(longitude, 180);
    if (!north || !east)
        return std::nullopt;
    return QStringLiteral("%1,%2").arg(*north, 0, 'f', 4).arg(*east, 0, 'f', 4);
}

QWidget* WeatherPlaceSetupPage::loadView()
{
    auto text = [this](const char* key) { return LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)); };
    auto* view = new QWidget;
    view->resize(520, 220);
    auto* layout = new QVBoxLayout(view);
    auto* explanation = new QLabel(text("Explanation"), view);
    explanation->setWordWrap(true);
    layout->addWidget(explanation);
    auto* form = new QFormLayout;
    m_nameField = new QLineEdit(view);
    m_nameField->setObjectName(QStringLiteral("placeName"));
    m_latitudeField = new QLineEdit(view);
    m_latitudeField->setObjectName(QStringLiteral("latitude"));
    m_latitudeField->setPlaceholderText(QStringLiteral("52.52"));
    m_longitudeField = new QLineEdit(view);
    m_longitudeField->setObjectName(QStringLiteral("longitude"));
    m_longitudeField->setPlaceholderText(QStringLiteral("13.41"));
    form->addRow(text("PlaceName"), m_nameField);
    form->addRow(text("Latitude"), m_latitudeField);
    form->addRow(text("Longitude"), m_longitudeField);
    layout->addLayout(form);
    m_problemLabel = new QLabel(text("IncompletePlace"), view);
    m_problemLabel->setWordWrap(true);
    m_problemLabel->hide();
    layout->addWidget(m_problemLabel);
    layout->addStretch();

    if (m_configuration) {
        m_nameField->setText(m_configuration->value(nameKey).toString());
        const QStringList place = m_configuration->value(locationKey).toString().split(QLatin1Char(','));
        if (place.size() == 2) {
            m_latitudeField->setText(place.at(0).trimmed());
            m_longitudeField->setText(place.at(1).trimmed());
        }
    }
    return view;
}

bool WeatherPlaceSetupPage::nothingTyped() const
{
    return !m_latitudeField || (m_latitudeField->text().trimmed().isEmpty() && m_longitudeField->text().trimmed().isEmpty());
}

bool WeatherPlaceSetupPage::storeTypedPlace()
{
    const std::optional<QString> location = locationFromCoordinates(m_latitudeField->text(), m_longitudeField->text());
    if (!location)
        return false;
    if (m_configuration->value(locationKey).toString() != *location)
        m_configuration->setValue(*location, locationKey);
    m_configuration->setValue(m_nameField->text().trimmed(), nameKey);
    m_configuration->setValue(QString(), stateKey);
    return true;
}

bool WeatherPlaceSetupPage::willClose()
{
    if (!m_configuration || nothingTyped())
        return true;
    if (storeTypedPlace()) {
        m_problemLabel->hide();
        return true;
    }
    m_problemLabel->show();
    appkit::beep();
    return false;
}

void WeatherPlaceSetupPage::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    // A place typed in full is kept however the page goes.
    if (m_configuration && !nothingTyped())
        storeTypedPlace();
    m_configuration = nullptr;
    ElementConfigurationViewController::dispose();
}
