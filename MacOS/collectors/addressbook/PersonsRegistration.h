#pragma once

#include "PersonNamesToIgnore.h"

#include <QObject>
#include <QPointer>
#include <QString>

class ConfigurationNode;
class Day;
class PersonsElementItem;

// Whether a collector's finds add the people they name to the day's persons: only while the
// persons element is part of the page layout and the persons settings allow it (a key of the
// collector's own, on when unset), and never for a name on the persons black list. Follows the
// layout and the settings while started.
class PersonsRegistration : public QObject {
    Q_OBJECT
public:
    // Persons that collectors add go after those the user placed.
    static constexpr qint64 personItemIndex = 9999;

    explicit PersonsRegistration(QString registerKey, QObject* parent = nullptr);
    ~PersonsRegistration() override;

    const QString& registerKey() const { return m_registerKey; }

    void start();
    void stop();

    bool createsPersonItems() const { return m_createPersonItems; }

    // The day's item of the person of that (unformatted) name, made with the diary's person
    // when missing; null for a blank or black-listed name.
    PersonsElementItem* personOnDay(Day& day, const QString& name);

private:
    void addPersonsConfigurationObserver();
    void removePersonsConfigurationObserver();
    void personsConfigurationChanged(const QString& property);
    void readRegisterKey();

    QString m_registerKey;
    bool m_started = false;
    bool m_observingRegisterKey = false;
    bool m_createPersonItems = false;
    QPointer<ConfigurationNode> m_personsConfiguration;
    QMetaObject::Connection m_personsObservation;
    QMetaObject::Connection m_layoutObservation;
    PersonNamesToIgnore m_contactNamesToIgnore;
};
