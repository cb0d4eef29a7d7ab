#pragma once

#include "MacOS/collectors/weather/WeatherCitySearch.h"
#include "MacOS/preferences/configuration/ElementConfigurationViewController.h"
#include "MacOS/shell/controls/AutoHeightTextField.h"

#include <QByteArray>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QUrl>

// The place of the weather element: the chosen place and, on request, a search of the weather
// service's places by name, whose double-clicked result is stored at once. Without a place the
// kind cannot work, so the view asks before it lets its host close.
class WeatherConfigurationViewController : public ElementConfigurationViewController {
    Q_OBJECT
public:
    static inline const QString nameKey = QStringLiteral("name");
    static inline const QString stateKey = QStringLiteral("state");

    Q_INVOKABLE explicit WeatherConfigurationViewController(QObject* parent = nullptr);
    ~WeatherConfigurationViewController() override;

    bool initWithConfiguration(ConfigurationNode* configuration, Diary* diary) override;
    bool requiresConfiguration(ConfigurationNode* configuration) const override;
    bool willClose() override;
    void dispose() override;

    // The address the searches go to; the weather service's own unless a test gives another.
    void setServiceAddress(const QUrl& service) { m_service = service; }

    // Opens the search, searching at once for the stored place's name or the own card's city.
    void change();
    // Searches for the search field's text, ending a running search.
    void search();
    // Stores the first selected result.
    void useSelected();
    // Lets the host close without a place.
    void yesWantClose();

    const QList<WeatherCitySearch::Place>& results() const { return m_results; }
    bool isSearching() const { return m_reply != nullptr; }
    bool isSearchAreaShown() const;
    QLabel* currentLocationTextField() const { return m_currentLocationTextField; }
    QLineEdit* searchField() const { return m_searchField; }
    QTableWidget* resultTable() const { return m_table; }
    QPushButton* changeButton() const { return m_changeButton; }

Q_SIGNALS:
    // A search ended, with results or without.
    void searchFinished();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void cancelSearch();
    void searchEnded();
    void showResults();
    void showCurrentPlace();
    void setSearchAreaShown(bool shown);

    QPointer<ConfigurationNode> m_configuration;
    QPointer<QNetworkAccessManager> m_network;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_receivedData;
    QUrl m_service;
    QList<WeatherCitySearch::Place> m_results;
    bool m_willClose = false;
    bool m_awaked = false;
    bool m_disposed = false;
    int m_collapsedHeight = 0;
    int m_expandedHeight = 0;
    QPointer<QLabel> m_currentLocationTextField;
    QPointer<QPushButton> m_changeButton;
    QPointer<AutoHeightTextField> m_descriptionTextField;
    QPointer<QWidget> m_searchArea;
    QPointer<QLineEdit> m_searchField;
    QPointer<QProgressBar> m_progressIndicator;
    QPointer<QTableWidget> m_table;
};
