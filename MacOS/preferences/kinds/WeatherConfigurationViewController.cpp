#include "WeatherConfigurationViewController.h"

#include "KindViewBuilding.h"

#include "Core/configuration/ConfigurationNode.h"
#include "MacOS/collectors/addressbook/AddressBookHelpers.h"
#include "MacOS/collectors/weather/WeatherDataCollector.h"
#include "MacOS/shell/controls/AutoHeightTextField.h"
#include "MacOS/shell/sheets/AlertSheet.h"
#include "platform/appkit/FrameWatcher.h"
#include "platform/appkit/Beep.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>

namespace {

constexpr int viewWidth = 480;
constexpr int searchAreaHeight = 230;
constexpr int transferTimeoutMilliseconds = 30 * 1000;

} // namespace

WeatherConfigurationViewController::WeatherConfigurationViewController(QObject* parent)
    : ElementConfigurationViewController(parent)
{
    setNibName(QStringLiteral("WeatherConfigurationView"));
    // The title of its alerts.
    setTitle(kindview::text(this, "Title"));
}

WeatherConfigurationViewController::~WeatherConfigurationViewController()
{
    dispose();
}

bool WeatherConfigurationViewController::initWithConfiguration(ConfigurationNode* configuration, Diary*)
{
    if (!configuration)
        return false;
    m_configuration = configuration;
    m_network = new QNetworkAccessManager(this);
    return true;
}

bool WeatherConfigurationViewController::requiresConfiguration(ConfigurationNode* configuration) const
{
    return !configuration || configuration->value(WeatherDataCollector::locationKey).toString().isEmpty();
}

QWidget* WeatherConfigurationViewController::loadView()
{
    auto* view = new QWidget;
    view->setObjectName(nibName());
    const int width = viewWidth - 2 * kindview::margin;
    auto* placeLabel = new QLabel(kindview::text(this, "CurrentPlace"), view);
    placeLabel->setGeometry(kindview::margin, kindview::margin, 110, kindview::controlHeight);
    m_changeButton = new QPushButton(kindview::text(this, "ChangeButton"), view);
    const int buttonWidth = m_changeButton->sizeHint().width() + 16;
    m_changeButton->setGeometry(viewWidth - kindview::margin - buttonWidth, kindview::margin - 2, buttonWidth, kindview::controlHeight + 4);
    connect(m_changeButton, &QPushButton::clicked, this, &WeatherConfigurationViewController::change);
    m_currentLocationTextField = new QLabel(view);
    m_currentLocationTextField->setGeometry(kindview::margin + 115, kindview::margin, width - 115 - buttonWidth - kindview::gap, kindview::controlHeight);
    m_descriptionTextField = kindview::explanation(view, kindview::margin, kindview::margin + kindview::controlHeight + 20, width, kindview::text(this, "Description"));
    const int searchTop = m_descriptionTextField->geometry().bottom() + 1 + kindview::margin;

    m_searchArea = new QWidget(view);
    m_searchArea->setGeometry(0, searchTop, viewWidth, searchAreaHeight);
    m_searchField = new QLineEdit(m_searchArea);
    m_searchField->setPlaceholderText(kindview::text(this, "SearchPlaceholder"));
    m_searchField->setClearButtonEnabled(true);
    m_searchField->setGeometry(kindview::margin, 0, width - 40, kindview::controlHeight + 2);
    connect(m_searchField, &QLineEdit::returnPressed, this, &WeatherConfigurationViewController::search);
    m_progressIndicator = new QProgressBar(m_searchArea);
    m_progressIndicator->setRange(0, 0);
    m_progressIndicator->setTextVisible(false);
    m_progressIndicator->setGeometry(viewWidth - kindview::margin - 30, 4, 30, 16);
    m_progressIndicator->hide();
    m_table = new QTableWidget(0, 2, m_searchArea);
    m_table->setGeometry(kindview::margin, kindview::controlHeight + 10, width, searchAreaHeight - kindview::controlHeight - 10);
    m_table->setHorizontalHeaderLabels({kindview::text(this, "CityColumn"), kindview::text(this, "StateColumn")});
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    connect(m_table, &QTableWidget::cellDoubleClicked, this, &WeatherConfigurationViewController::useSelected);
    m_expandedHeight = searchTop + searchAreaHeight + kindview::margin;
    m_collapsedHeight = searchTop;
    view->resize(viewWidth, m_expandedHeight);
    return view;
}

void WeatherConfigurationViewController::viewDidLoad()
{
    m_awaked = true;
    connect(m_configuration, &ConfigurationNode::valueChanged, this, [this](const QString& property) {
        if (property == WeatherDataCollector::locationKey || property == nameKey || property == stateKey)
            showCurrentPlace();
    });
    showCurrentPlace();
    setSearchAreaShown(false);
}

void WeatherConfigurationViewController::showCurrentPlace()
{
    if (!m_currentLocationTextField || !m_configuration)
        return;
    const QString name = m_configuration->value(nameKey).toString();
    const QString state = m_configuration->value(stateKey).toString();
    if (requiresConfiguration(m_configuration))
        m_currentLocationTextField->setText(kindview::text(this, "NoPlace"));
    else
        m_currentLocationTextField->setText(state.isEmpty() ? name : name + QStringLiteral(" (") + state + QLatin1Char(')'));
}

bool WeatherConfigurationViewController::isSearchAreaShown() const
{
    return m_searchArea && !m_searchArea->isHidden();
}

void WeatherConfigurationViewController::setSearchAreaShown(bool shown)
{
    if (!m_searchArea)
        return;
    m_searchArea->setVisible(shown);
    appkit::setFrameSize(view(), QSize(view()->width(), shown ? m_expandedHeight : m_collapsedHeight));
}

void WeatherConfigurationViewController::change()
{
    if (!m_awaked)
        return;
    QString text = m_configuration->value(nameKey).toString();
    if (text.isEmpty())
        text = AddressBookHelpers::locationFromAddressBook().value_or(QString());
    setSearchAreaShown(true);
    if (!text.isEmpty()) {
        m_searchField->setText(text);
        search();
    }
    m_searchField->setFocus();
}

void WeatherConfigurationViewController::search()
{
    cancelSearch();
    const QUrl url = WeatherCitySearch::requestURL(m_service.isEmpty() ? WeatherCitySearch::serviceAddress() : m_service, m_searchField->text());
    if (!url.isValid() || !m_network) {
        appkit::beep();
        error(QStringLiteral("unable to create the url"));
        return;
    }
    QNetworkRequest request(url);
    request.setTransferTimeout(transferTimeoutMilliseconds);
    // The search's own host answers; a redirect elsewhere is no answer of it.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = m_network->get(request);
    m_reply = reply;
    m_progressIndicator->show();
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] {
        m_receivedData += reply->readAll();
        if (m_receivedData.size() > WeatherCitySearch::maximumReplySize)
            reply->abort();
    });
    connect(reply, &QNetworkReply::finished, this, &WeatherConfigurationViewController::searchEnded);
}

void WeatherConfigurationViewController::cancelSearch()
{
    if (QNetworkReply* reply = m_reply.data()) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    m_receivedData.clear();
    if (m_progressIndicator)
        m_progressIndicator->hide();
}

void WeatherConfigurationViewController::searchEnded()
{
    QNetworkReply* reply = m_reply.data();
    if (!reply)
        return;
    m_reply = nullptr;
    reply->deleteLater();
    m_receivedData += reply->readAll();
    const QByteArray data = std::exchange(m_receivedData, {});
    m_progressIndicator->hide();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString failure;
    if (status != 0 && status != 200)
        failure = kindview::text(this, "ServiceRefused").arg(status);
    else if (reply->error() != QNetworkReply::NoError)
        failure = reply->errorString();
    std::optional<QList<WeatherCitySearch::Place>> places;
    if (failure.isEmpty()) {
        QString why;
        places = WeatherCitySearch::parseReply(data, &why);
        if (!places) {
            error(QStringLiteral("error parsing the reply: %@"), why);
            places = QList<WeatherCitySearch::Place>();
        }
    }
    m_results = places.value_or(QList<WeatherCitySearch::Place>());
    showResults();
    if (!failure.isEmpty()) {
        appkit::beep();
        error(QStringLiteral("connectiondidFailWithError: %@"), failure);
        auto* alert = new AlertSheet;
        alert->setTitle(title());
        alert->setMessage(failure);
        alert->addOKButton();
        alert->beginSheetModalForWindow(view()->window());
    }
    Q_EMIT searchFinished();
}

void WeatherConfigurationViewController::showResults()
{
    m_table->clearContents();
    m_table->setRowCount(int(m_results.size()));
    for (int row = 0; row < m_results.size(); ++row) {
        m_table->setItem(row, 0, new QTableWidgetItem(m_results.at(row).name));
        m_table->setItem(row, 1, new QTableWidgetItem(m_results.at(row).state));
    }
    if (m_results.isEmpty())
        m_table->setRowCount(0);
}

void WeatherConfigurationViewController::useSelected()
{
    const QList<QTableWidgetSelectionRange> selected = m_table ? m_table->selectedRanges() : QList<QTableWidgetSelectionRange>();
    if (selected.isEmpty())
        return;
    const int row = selected.first().topRow();
    if (row < 0 || row >= m_results.size())
        return;
    const WeatherCitySearch::Place place = m_results.at(row);
    m_configuration->setValue(place.location, WeatherDataCollector::locationKey);
    m_configuration->setValue(place.name, nameKey);
    m_configuration->setValue(place.state, stateKey);
    setSearchAreaShown(false);
}

bool WeatherConfigurationViewController::willClose()
{
    if (m_willClose || !requiresConfiguration(m_configuration))
        return true;
    auto* alert = new AlertSheet;
    alert->setTitle(title());
    alert->setMessage(kindview::text(this, "CloseSheet_Message"));
    QPointer<WeatherConfigurationViewController> self(this);
    alert->addButton(kindview::text(this, "CloseSheet_CloseButton"), [self] {
        if (self)
            self->yesWantClose();
    });
    alert->addCancelButton();
    alert->beginSheetModalForWindow(view()->window());
    return false;
}

void WeatherConfigurationViewController::yesWantClose()
{
    m_willClose = true;
    wantClose();
}

void WeatherConfigurationViewController::dispose()
{
    if (m_disposed)
        return;
    m_disposed = true;
    cancelSearch();
    ElementConfigurationViewController::dispose();
}
