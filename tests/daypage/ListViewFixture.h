#pragma once

#include "DayPageFixture.h"

#include "MacOS/shell/views/ContainerView.h"
#include "support/RecordingWorkspace.h"

#include <QObject>
#include <QPushButton>
#include <QWidget>

#include <memory>

class Day;
class Element;

namespace daypagetest {

// An element's view shown in a window of its own, made from a descriptor as a box makes it.
class ShownElementView {
public:
    ShownElementView(const QString& controllerClassName, Element* element, bool printing = false);
    ~ShownElementView();

    template <class Controller>
    Controller* controller() const
    {
        return qobject_cast<Controller*>(m_container->currentViewController());
    }
    QWidget* window() const { return m_window.get(); }

private:
    std::unique_ptr<QWidget> m_window;
    ContainerView* m_container = nullptr;
};

// A diary of its own with a day of its own, for the tests of the views that list a day's items,
// and a workspace in place of the desktop's that opens nothing but notes what it was asked.
// The first fixture of a suite gets the day given, each one after it the next day.
class ListDayFixture : public DayPageFixture {
public:
    explicit ListDayFixture(const QDateTime& firstDay);
    ~ListDayFixture();

    const QDateTime& date() const { return m_date; }
    void setDate(const QDateTime& date) { m_date = date; }
    // The day of that date, made when the diary has none yet.
    Day* shownDay() const;
    testsupport::RecordingWorkspace& workspace() const { return *m_workspace; }

private:
    QDateTime m_date;
    std::shared_ptr<testsupport::RecordingWorkspace> m_workspace;
};

// The button of that title on the sheet that the window shows; none when none shows.
QPushButton* sheetButton(const QWidget* window, const QString& title);

// Counts the progress sheets that come up while it lives.
class ProgressSheetCounter : public QObject {
public:
    ProgressSheetCounter();
    ~ProgressSheetCounter() override;
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace daypagetest
