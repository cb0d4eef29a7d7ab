#include "UserPenetrationTimer.h"

#include "Core/configuration/ConfigurationNode.h"
#include "Core/dates/DateAdditions.h"

#include <QMetaMethod>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

// The reference date of the platform's clock: a timer never done counts from there.
const QDateTime referenceDate(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);

// Timers take whole milliseconds of an int.
constexpr double longestTimerWait = std::numeric_limits<int>::max() / 1000.0;

double secondsBetween(const QDateTime& from, const QDateTime& to)
{
    return double(from.msecsTo(to)) / 1000.0;
}

} // namespace

UserPenetrationTimer::UserPenetrationTimer(QObject* parent)
    : QObject(parent)
{
    m_internalTimer.setSingleShot(true);
    m_internalTimer.setTimerType(Qt::CoarseTimer);
    connect(&m_internalTimer, &QTimer::timeout, this, &UserPenetrationTimer::check);
}

UserPenetrationTimer::~UserPenetrationTimer() = default;

void UserPenetrationTimer::setClock(Clock clock)
{
    m_clock = std::move(clock);
}

QDateTime UserPenetrationTimer::now() const
{
    return m_clock ? m_clock() : DateAdditions::currentDiaryDate();
}

QString UserPenetrationTimer::storedValueKey(const QString& name, const QString& valueName)
{
    return QStringLiteral("UserPenetrationTimer_%1_%2").arg(name, valueName);
}

std::optional<double> UserPenetrationTimer::secondsUntilNextCheck() const
{
    if (!m_internalTimer.isActive())
        return std::nullopt;
    return m_internalTimer.remainingTime() / 1000.0;
}

void UserPenetrationTimer::start()
{
    if (m_disposed || m_started)
        return;
    if (m_name.isEmpty()) {
        error(QStringLiteral("missing name"));
        return;
    }
    if (!m_configuration) {
        error(QStringLiteral("missing configuration"));
        return;
    }
    if (!(m_interval > 0.0)) {
        error(QStringLiteral("invalid interval"));
        return;
    }
    m_observation = connect(m_configuration, &ConfigurationNode::valueChanged, this, &UserPenetrationTimer::observedValueChanged);
    m_started = true;
    check();
}

void UserPenetrationTimer::stop()
{
    if (!m_started || m_disposed)
        return;
    disconnect(m_observation);
    m_internalTimer.stop();
    m_started = false;
}

void UserPenetrationTimer::later()
{
    if (m_disposed || !m_configuration)
        return;
    info(QStringLiteral("user requests to delay the penetration"));
    m_configuration->setValue(DateAdditions::dateByAddingTimeInterval(now(), m_interval / 10.0),
        storedValueKey(m_name, delayToDateValueName));
}

void UserPenetrationTimer::done()
{
    if (m_disposed || !m_configuration)
        return;
    info(QStringLiteral("'done'"));
    doneWithTimerNamed(m_name, *m_configuration, m_clock);
}

void UserPenetrationTimer::doneWithTimerNamed(const QString& name, ConfigurationNode& configuration, const Clock& clock)
{
    configuration.setValue(clock ? clock() : DateAdditions::currentDiaryDate(), storedValueKey(name, lastDoneValueName));
}

void UserPenetrationTimer::dispose()
{
    stop();
    m_disposed = true;
}

void UserPenetrationTimer::observedValueChanged(const QString& property)
{
    if (property == storedValueKey(m_name, lastDoneValueName) || property == storedValueKey(m_name, delayToDateValueName))
        check();
}

void UserPenetrationTimer::check()
{
    if (!m_started || !m_configuration)
        return;
    info(foundation::format(QStringLiteral("calculate next penetration for timer %@"), m_name));
    m_internalTimer.stop();
    const QDateTime current = now();

    const QVariant lastDone = m_configuration->value(storedValueKey(m_name, lastDoneValueName));
    const QDateTime doneAt = lastDone.typeId() == QMetaType::QDateTime ? lastDone.toDateTime() : referenceDate;
    const double elapsed = std::max(0.0, secondsBetween(doneAt, current));
    const double regularWait = elapsed > m_interval ? 0.0 : m_interval - elapsed;

    const QVariant delayTo = m_configuration->value(storedValueKey(m_name, delayToDateValueName));
    double delayWait = 0.0;
    if (delayTo.typeId() == QMetaType::QDateTime && delayTo.toDateTime() > current)
        delayWait = secondsBetween(current, delayTo.toDateTime());

    const double wait = std::max(regularWait, delayWait);
    if (wait <= 0.0) {
        // The delegate learns how long the reminder has been due, not just that it is.
        const double dueSince = std::min(0.0, m_interval - elapsed);
        info(foundation::format(QStringLiteral("penetration required since %d seconds"), int(-dueSince)));
        if (m_waitingForUserResponse) {
            info(QStringLiteral("user is already informed"));
            return;
        }
        info(QStringLiteral("asking user now"));
        m_waitingForUserResponse = true;
        callDelegate(m_expireSelector, dueSince, true);
        return;
    }
    if (m_waitingForUserResponse) {
        info(QStringLiteral("not waiting for user response any more"));
        m_waitingForUserResponse = false;
        callDelegate(m_inTimeSelector, wait, false);
    }
    info(foundation::format(QStringLiteral("next penetration in %d seconds"), int(wait)));
    m_internalTimer.start(std::chrono::milliseconds(qint64(std::ceil(std::min(wait, longestTimerWait) * 1000.0))));
}

void UserPenetrationTimer::callDelegate(const QByteArray& selector, double wait, bool withWait)
{
    if (selector.isEmpty() || !m_delegate)
        return;
    const QByteArray signature = selector + (withWait ? QByteArrayLiteral("(UserPenetrationTimer*,double)") : QByteArrayLiteral("(UserPenetrationTimer*)"));
    const int index = m_delegate->metaObject()->indexOfMethod(signature.constData());
    if (index < 0) {
        error(QStringLiteral("signature not found"));
        return;
    }
    const QMetaMethod method = m_delegate->metaObject()->method(index);
    if (withWait)
        method.invoke(m_delegate, Qt::DirectConnection, Q_ARG(UserPenetrationTimer*, this), Q_ARG(double, wait));
    else
        method.invoke(m_delegate, Qt::DirectConnection, Q_ARG(UserPenetrationTimer*, this));
}
