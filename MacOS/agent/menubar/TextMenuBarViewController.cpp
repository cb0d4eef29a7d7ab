#include "TextMenuBarViewController.h"

#include "MenuBarView.h"

#include "Core/configuration/ElementConfigurationNode.h"
#include "Core/dates/DateAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/ItemTimes.h"
#include "MacOS/collectors/days/CurrentDayDetector.h"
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
    // Yesterday's text is not today's.
    m_dayObservation = connect(&environment().currentDayDetector(), &CurrentDayDetector::currentDayChanged, this,
        &TextMenuBarViewController::calculateViewVisibility);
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
    m_descriptionTextField = new QLabel(view);
    m_descriptionTextField->setWordWrap(true);
    layout->addWidget(m_descriptionTextField);
    m_openButton = new QPushButton(view);
    m_openButton->setObjectName(QStringLiteral("openCurrentDay"));
    layout->addWidget(m_openButton, 0, Qt::AlignHCenter);
    connect(m_openButton, &QPushButton::clicked, this, &TextMenuBarViewController::openCurrentDay);
    m_awaked = true;
    updateDescription();
    return view;
}

QString TextMenuBarViewController::descriptionText() const
{
    return m_descriptionTextField ? m_descriptionTextField->text() : QString();
}

void TextMenuBarViewController::updateDescription()
{
    if (!m_descriptionTextField)
        return;
    const Reminder state = reminder();
    QString description;
    if (state.written)
        description = LocalizationAdditions::localizedStringForKey(this, QStringLiteral("Written"));
    else if (!state.remind || !m_timeDetector->time().isValid())
        description = LocalizationAdditions::localizedStringForKey(this, QStringLiteral("NotWritten"));
    else if (state.reached)
        description = LocalizationAdditions::localizedStringForKey(this, QStringLiteral("Description"));
    else
        description = LocalizationAdditions::localizedStringForKey(this, QStringLiteral("RemindAt")).replace(QStringLiteral("%@"),
            ItemTimes::shortTime(m_timeDetector->time()));
    m_descriptionTextField->setText(description);
    m_openButton->setText(LocalizationAdditions::localizedStringForKey(this, state.written ? QStringLiteral("OpenText") : QStringLiteral("WriteText")));
}

void TextMenuBarViewController::updateDetectorTime()
{
    // An unset interval means 15:00.
    QVariant interval = configuration() ? configuration()->value(remindTimeIntervalKey) : QVariant();
    if (!interval.isValid())
        interval = defaultRemindTimeInterval;
    m_timeDetector->setTime(remindTimeForInterval(interval, environment().clock.today()));
    updateDescription();
}

void TextMenuBarViewController::configurationChanged(const QString& property)
{
    if (property == remindTimeIntervalKey)
        updateDetectorTime();
    else if (property == dateOfLastKnownTextKey || property == remindKey)
        calculateViewVisibility();
}

TextMenuBarViewController::Reminder TextMenuBarViewController::reminder() const
{
    Reminder state;
    const QVariant remindValue = configuration() ? configuration()->value(remindKey) : QVariant();
    state.remind = remindValue.isValid() ? remindValue.toBool() : true;
    const QDateTime lastKnownText = configuration() ? configuration()->value(dateOfLastKnownTextKey).toDateTime() : QDateTime();
    state.written = lastKnownText.isValid() && lastKnownText >= environment().clock.today();
    state.reached = m_timeDetector && m_timeDetector->reached();
    return state;
}

void TextMenuBarViewController::calculateViewVisibility()
{
    const Reminder state = reminder();
    setHighlighted(!state.written && state.reached && state.remind);
    updateDescription();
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
    disconnect(m_dayObservation);
    if (m_timeDetector) {
        disconnect(m_timeDetector.get(), nullptr, this, nullptr);
        m_timeDetector->dispose();
    }
    MenuBarViewController::dispose();
}
