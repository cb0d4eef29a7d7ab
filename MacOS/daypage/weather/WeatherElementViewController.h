#pragma once

#include "MacOS/collectors/days/CurrentDayDetector.h"
#include "MacOS/collectors/weather/WeatherFetcher.h"
#include "MacOS/daypage/elements/ElementViewController.h"
#include "platform/objectstore/Observation.h"

#include <QLabel>
#include <QMetaObject>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

class AutoWidthTextField;
class LayoutManager;
class WeatherElement;
class WeatherElementConfigurationNode;

// The day's weather on the page: the icon of the weather type with the lowest and highest
// temperature in the unit of the weather settings. On today's page a button in the box's title
// bar fetches the weather of the configured place at once; without a place it offers the
// settings instead.
class WeatherElementViewController : public ElementViewController, public CurrentDayObserver, public WeatherFetcherDelegate {
    Q_OBJECT
public:
    static inline const QString nibName = QStringLiteral("WeatherElementView");

    Q_INVOKABLE explicit WeatherElementViewController(QObject* parent = nullptr);
    ~WeatherElementViewController() override;

    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;

    // Search hits are not shown in this box.
    void highlight(const SearchHighlight::List&) override {}

    void updateMinMaxTempLabels();
    void updateVisibleView();
    void updateFetchButtonTitle();
    bool isLocationConfigured() const;
    void fetchWeather();
    void openConfigurationSheet();

    void currentDayDetectorChangedForDay(CurrentDayDetector& detector, const QDateTime& day) override;
    void fetchCompletedWithType(int type, int minTemp, int maxTemp) override;
    void fetchFailed() override;

    // The detector that says whether the page's day is today; the shared one unless a test
    // sets another.
    void setDayDetector(CurrentDayDetector& detector);

    // The parts, for the page and for tests.
    QPushButton* fetchButton() const { return m_fetchButton; }
    QProgressBar* fetchProgressIndicator() const { return m_fetchProgressIndicator; }
    QLabel* weatherTypeImageView() const { return m_weatherTypeImageView; }
    QLabel* maxTempTextField() const { return m_maxTempTextField; }
    QLabel* minTempTextField() const { return m_minTempTextField; }
    QWidget* emptyView() const { return m_emptyView; }
    QWidget* notEmptyView() const { return m_notEmptyView; }
    bool isFetching() const { return m_fetcher != nullptr; }

    void dispose() override;

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;
    bool isReusable() const override { return true; }
    void bindElement() override;
    void unbindElement() override;

private:
    QDateTime elementDay() const;
    void updateFetchButtonVisibility();
    void updateWeatherTypeImage();
    void configurationValueChanged(const QString& property);
    void endFetch();
    QWidget* sheetWindow() const;

    WeatherElement* m_weatherElement = nullptr;
    bool m_awaked = false;
    QPointer<WeatherFetcher> m_fetcher;
    QPointer<WeatherElementConfigurationNode> m_configuration;
    LayoutManager* m_layoutManager = nullptr;
    QString m_fetchWeatherButtonTitle;
    CurrentDayDetector* m_dayDetector = nullptr;

    QPointer<AutoWidthTextField> m_maxLabelTextField;
    QPointer<AutoWidthTextField> m_minLabelTextField;
    QPointer<QLabel> m_maxTempTextField;
    QPointer<QLabel> m_minTempTextField;
    QPointer<QLabel> m_weatherTypeImageView;
    QPointer<QWidget> m_emptyView;
    QPointer<QWidget> m_notEmptyView;
    QPointer<QProgressBar> m_fetchProgressIndicator;
    QPointer<QPushButton> m_fetchButton;
    QPointer<QWidget> m_toolbar;

    store::Observation m_emptyObservation;
    store::Observation m_maxTempObservation;
    store::Observation m_minTempObservation;
    store::Observation m_typeObservation;
    QMetaObject::Connection m_configurationObservation;
};
