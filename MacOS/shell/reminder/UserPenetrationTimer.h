#pragma once

#include "Core/configuration/ConfigurationNode.h"
#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <optional>

// Reminds the user of something at a fixed interval, across launches and both programs. The
// time the user last did it ("lastDone") and a postponement ("delayToDate") live in a
// configuration node, so a change by the other program reaches this timer too. When the
// interval has passed, the delegate is asked once; done() or later() start the next round.
//
// The delegate is any object with the invokable methods the timer is told to call:
// "<expiredSelector>(UserPenetrationTimer*,double)" with the seconds until the reminder was due
// (zero or less: due since then), and, when set, "<inTimeSelector>(UserPenetrationTimer*)"
// when a reminder that was due is no longer due.
class UserPenetrationTimer : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    using Clock = std::function<QDateTime()>;

    static inline const QString defaultName = QStringLiteral("Default");
    static inline const QByteArray defaultExpiredSelector = QByteArrayLiteral("penetrationTimerExpired");
    static inline const QString lastDoneValueName = QStringLiteral("lastDone");
    static inline const QString delayToDateValueName = QStringLiteral("delayToDate");

    explicit UserPenetrationTimer(QObject* parent = nullptr);
    ~UserPenetrationTimer() override;

    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }
    const QString& name() const { return m_name; }
    void setName(const QString& name) { m_name = name; }
    ConfigurationNode* configuration() const { return m_configuration; }
    void setConfiguration(ConfigurationNode* configuration) { m_configuration = configuration; }
    // Seconds.
    double interval() const { return m_interval; }
    void setInterval(double seconds) { m_interval = seconds; }
    const QByteArray& expiredSelector() const { return m_expireSelector; }
    void setExpiredSelector(const QByteArray& selector) { m_expireSelector = selector; }
    const QByteArray& inTimeSelector() const { return m_inTimeSelector; }
    void setInTimeSelector(const QByteArray& selector) { m_inTimeSelector = selector; }
    // Where "now" comes from: the current diary date unless replaced.
    void setClock(Clock clock);

    bool isStarted() const { return m_started; }
    bool isWaitingForUserResponse() const { return m_waitingForUserResponse; }
    // The seconds until the pending check; nothing when none is pending.
    std::optional<double> secondsUntilNextCheck() const;

    // Follows the node and checks at once; logged and refused without name, node or a
    // positive interval.
    void start();
    void stop();
    // Postpones the reminder by a tenth of the interval.
    void later();
    // The user has done what the timer reminds of.
    void done();
    // Stores that the user has done what the named timer reminds of, without a timer.
    static void doneWithTimerNamed(const QString& name, ConfigurationNode& configuration, const Clock& clock = {});
    // The key of one of the timer's values in the node.
    static QString storedValueKey(const QString& name, const QString& valueName);

    // Checks whether the reminder is due now: what the pending check does when it fires.
    void check();

    void dispose() override;

private:
    QDateTime now() const;
    void observedValueChanged(const QString& property);
    void callDelegate(const QByteArray& selector, double wait, bool withWait);

    QPointer<QObject> m_delegate;
    QPointer<ConfigurationNode> m_configuration;
    QString m_name = defaultName;
    double m_interval = 0.0;
    bool m_started = false;
    QByteArray m_expireSelector = defaultExpiredSelector;
    QByteArray m_inTimeSelector;
    bool m_disposed = false;
    bool m_waitingForUserResponse = false;
    QTimer m_internalTimer;
    Clock m_clock;
    QMetaObject::Connection m_observation;
};
