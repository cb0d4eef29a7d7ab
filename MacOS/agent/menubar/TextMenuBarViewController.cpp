#include "TextMenuBarViewController.h"

#include "MenuBarView.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "MacOS/collectors/days/DayTimeDetector.h"
#include "MacOS/shell/process/ProgramNotifications.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TextMenuBarViewController::TextMenuBarViewController(ElementInfo* elementInfo, QObject* parent)
    : MenuBarViewController(elementInfo, nibName, parent)
    , m_timeDetector(std::make_unique<DayTimeDetector>(environment().clock))
{
    updateDetectorTime();
    calculateViewVisibility();
    if (configuration())
        m_configurationObservation = connect(configuration(), &ConfigurationNode::valueChanged, this, &TextMenuBarViewController::configurationChanged);
    connect(m_timeDetector.get(), &DayTimeDetector::reachedChanged, this, &TextMenuBarViewController::calculateViewVisibility);
}

TextMenuBarViewController::~TextMenuBarViewController()
{
    dispose();
}

QDateTime TextMenuBarViewController::remindTimeForInterval(const QVariant& seconds, const QDateTime& today)
{
    bool number = false;
    const double interval = seconds.toDouble(&number);
    if (!seconds.isValid() || !number || seconds.metaType().id() == QMetaType::QString)
        return {};
    return DateAdditions::dateByAddingTimeInterval(DateAdditions::dateWithZeroTime(today), interval);
}

QVariant TextMenuBarViewController::intervalForRemindTime(const QDateTime& time)
{
    if (!time.isValid())
        return {};
    return double(DateAdditions::dateWithZeroTime(time).secsTo(time));
}

QWidget* TextMenuBarViewController::loadView()
{
    auto* view = new MenuBarView;
    view->setObjectName(nibName);
    auto* layout = new QVBoxLayout(view);
    layout->setContentsMargins(14, 2, 14, 6);
    m_descriptionTextField = new QLabel(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("Description")), view);
    m_descriptionTextField->setWordWrap(true);
    layout->addWidget(m_descriptionTextField);
    m_openButton = new QPushButton(LocalizationAdditions::localizedStringForKey(this, QStringLiteral("WriteText")), view);
    m_openButton->setObjectName(QStringLiteral("openCurrentDay"));
    layout->addWidget(m_openButton, 0, Qt::AlignHCenter);
    connect(m_openButton, &QPushButton::clicked, this, &TextMenuBarViewController::openCurrentDay);
    m_awaked = true;
    return view;
}

void TextMenuBarViewController::updateDetectorTime()
{
    // An unset interval means 15:00.
    QVariant interval = configuration() ? configuration()->value(remindTimeIntervalKey) : QVariant();
    if (!interval.isValid())
        interval = defaultRemindTimeInterval;
    m_timeDetector->setTime(remindTimeForInterval(interval, environment().clock.today()));
}

void TextMenuBarViewController::configurationChanged(const QString& property)
{
    if (property == remindTimeIntervalKey)
        updateDetectorTime();
    else if (property == dateOfLastKnownTextKey || property == remindKey)
        calculateViewVisibility();
}

void TextMenuBarViewController::calculateViewVisibility()
{
    const QVariant remindValue = configuration() ? configuration()->value(remindKey) : QVariant();
    const bool remind = remindValue.isValid() ? remindValue.toBool() : true;
    const QDateTime lastKnownText = configuration() ? configuration()->value(dateOfLastKnownTextKey).toDateTime() : QDateTime();
    const bool written = lastKnownText.isValid() && lastKnownText >= environment().clock.today();
    setHighlighted(!written && m_timeDetector && m_timeDetector->reached() && remind);
}

void TextMenuBarViewController::openCurrentDay()
{
    const MainProgramAccess& mainProgram = environment().mainProgram;
    if (mainProgram.isRunning && mainProgram.isRunning()) {
        info(QStringLiteral("post notification ") + ProgramNotifications::showCurrentPage);
        if (mainProgram.postNotification)
            mainProgram.postNotification(ProgramNotifications::showCurrentPage);
    } else {
        QString why;
        if (!mainProgram.launch || !mainProgram.launch({QLatin1Char('-') + enterTextOption, QStringLiteral("1")}, &why)) {
            error(QStringLiteral("error launching application: %@"), why);
            return;
        }
    }
    closeMenu();
}

void TextMenuBarViewController::dispose()
{
    disconnect(m_configurationObservation);
    if (m_timeDetector) {
        disconnect(m_timeDetector.get(), nullptr, this, nullptr);
        m_timeDetector->dispose();
    }
    MenuBarViewController::dispose();
}
