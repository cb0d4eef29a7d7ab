#pragma once

#include "MenuBarViewController.h"

#include <QDateTime>
#include <QVariant>

#include <memory>

class DayTimeDetector;
class QLabel;
class QPushButton;

// The reminder to write the day's text: from a set time of day on (15:00 unless set), while
// today's text is still empty, the view is highlighted; its button opens today's page in the
// main program, ready for typing. That today's text exists, the main program's text view
// writes into the kind's settings as "DateOfLastKnownText".
class TextMenuBarViewController : public MenuBarViewController {
    Q_OBJECT
public:
    static inline const QString nibName = QStringLiteral("TextMenuBarView");
    static inline const QString remindKey = QStringLiteral("Remind");
    static inline const QString remindTimeIntervalKey = QStringLiteral("RemindTimeIntervalSinceMidnight");
    static inline const QString dateOfLastKnownTextKey = QStringLiteral("DateOfLastKnownText");
    static constexpr double defaultRemindTimeInterval = 54000;
    static inline const QString enterTextOption = QStringLiteral("entertextforcurrentday");

    Q_INVOKABLE explicit TextMenuBarViewController(ElementInfo* elementInfo, QObject* parent = nullptr);
    ~TextMenuBarViewController() override;

    // Seconds since midnight as today at that time, and back; nothing for what is no number.
    static QDateTime remindTimeForInterval(const QVariant& seconds, const QDateTime& today);
    static QVariant intervalForRemindTime(const QDateTime& time);

    DayTimeDetector* timeDetector() const { return m_timeDetector.get(); }
    QPushButton* openButton() const { return m_openButton; }
    // What the view says of today's entry; empty before the view is made.
    QString descriptionText() const;

    // The highlight, and what the view says: that today's entry is written, that it is not
    // (once the reminder's time has come), when the reminder will come, or that it is empty.
    void calculateViewVisibility();
    void openCurrentDay();

    void dispose() override;

protected:
    QWidget* loadView() override;

private:
    struct Reminder {
        bool remind = true;
        bool written = false;
        bool reached = false;
    };

    Reminder reminder() const;
    void updateDescription();
    void configurationChanged(const QString& property);
    void updateDetectorTime();

    std::unique_ptr<DayTimeDetector> m_timeDetector;
    bool m_awaked = false;
    QLabel* m_descriptionTextField = nullptr;
    QPushButton* m_openButton = nullptr;
    QMetaObject::Connection m_configurationObservation;
    QMetaObject::Connection m_dayObservation;
};
