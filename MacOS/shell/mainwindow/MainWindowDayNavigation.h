#pragma once

#include "MacOS/shell/neighbours/Neighbours.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>

class DiaryDatabaseController;

namespace appkit {
class ViewController;
}

// What the main window uses while the program has no sidebar: one selected day at a time,
// shown as the day page when the program has one. Today is selected at first.
class MainWindowDaySelection : public QObject, public SelectionSidebar {
    Q_OBJECT
public:
    explicit MainWindowDaySelection(DiaryDatabaseController* database, QObject* parent = nullptr);

    // The day page of the selected day, made anew on each call; none without a day page or a diary.
    ViewDescriptor::Pointer selectedViewDescriptor() const override;
    void setSelectedViewDescriptorHandler(std::function<void()> handler) override { m_handler = std::move(handler); }
    void selectDay(const QDateTime& date) override;

    QDateTime selectedDay() const { return m_selectedDay; }

private:
    DiaryDatabaseController* m_database;
    QDateTime m_selectedDay;
    std::function<void()> m_handler;
};

// What the main window uses while the program has no quick navigation: the day shown by the
// content, when it shows one, is where the previous and next day are counted from.
class MainWindowDayNavigation : public QObject, public QuickNavigation {
    Q_OBJECT
public:
    explicit MainWindowDayNavigation(QObject* parent = nullptr);

    void setCurrentController(appkit::ViewController* controller) override;
    appkit::ViewController* currentController() const { return m_controller; }
    std::optional<QDateTime> currentDate() const override;
    bool navigationPossible() const override;
    // Brings the text entry of the shown day into view.
    void selectTextElement() override;

protected:
    // The content when it shows days; none once it has gone.
    DisplayingDayPage* dayPage() const;

private:
    QPointer<appkit::ViewController> m_controller;
};
