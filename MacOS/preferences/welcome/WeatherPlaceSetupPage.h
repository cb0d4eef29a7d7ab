#pragma once

#include "MacOS/preferences/configuration/ElementConfigurationViewController.h"

#include <QPointer>

#include <optional>

#include <QLabel>
#include <QLineEdit>

// A plain page that sets the weather kind's place: its name and its latitude and longitude,
// stored as the "location" the weather collector fetches for ("52.5200,13.4100"). Used where
// the program has no configuration view of the weather kind itself.
class WeatherPlaceSetupPage : public ElementConfigurationViewController {
    Q_OBJECT
public:
    static inline const QString locationKey = QStringLiteral("location");
    static inline const QString nameKey = QStringLiteral("name");
    static inline const QString stateKey = QStringLiteral("state");

    Q_INVOKABLE explicit WeatherPlaceSetupPage(QObject* parent = nullptr);
    ~WeatherPlaceSetupPage() override;

    bool initWithConfiguration(ConfigurationNode* configuration, Diary* diary) override;
    // Stores a place typed in full; leaves the settings as they are when nothing was typed;
    // keeps the page (a beep) while the coordinates are incomplete or out of range.
    bool willClose() override;
    // No place yet.
    bool requiresConfiguration(ConfigurationNode* configuration) const override;
    void dispose() override;

    QLineEdit* nameField() const { return m_nameField; }
    QLineEdit* latitudeField() const { return m_latitudeField; }
    QLineEdit* longitudeField() const { return m_longitudeField; }

    // The location of the typed coordinates; none unless both are numbers in range.
    static std::optional<QString> locationFromCoordinates(const QString& latitude, const QString& longitude);

protected:
    QWidget* loadView() override;

private:
    bool nothingTyped() const;
    // Writes a complete place; false when what was typed is no place.
    bool storeTypedPlace();

    ConfigurationNode* m_configuration = nullptr;
    QPointer<QLineEdit> m_nameField;
    QPointer<QLineEdit> m_latitudeField;
    QPointer<QLineEdit> m_longitudeField;
    QPointer<QLabel> m_problemLabel;
    bool m_disposed = false;
};
