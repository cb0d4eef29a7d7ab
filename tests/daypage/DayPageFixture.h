#pragma once

#include "MacOS/daypage/elements/ElementViewController.h"
#include "MacOS/shell/database/DiaryDatabaseController.h"

#include <QStringList>

#include <memory>

class Day;
class DayViewController;
class Diary;

namespace daypagetest {

// An element view of a fixed height that remembers the highlights it was given.
class RecordingElementViewController : public ElementViewController {
    Q_OBJECT
public:
    Q_INVOKABLE RecordingElementViewController() = default;
    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override
    {
        return ElementViewController::initWithDescriptor(descriptor, QStringLiteral("RecordingElementView"));
    }
    void highlight(const SearchHighlight::List& highlights) override { received.append(highlights); }

    QList<SearchHighlight::List> received;

protected:
    QWidget* loadView() override;
};

// An element view whose making fails.
class FailingElementViewController : public ElementViewController {
    Q_OBJECT
public:
    Q_INVOKABLE FailingElementViewController() = default;
    bool initWithDescriptor(const ViewDescriptor::Pointer& descriptor) override;
};

// The classes the suites put in place of some kinds' own, registered before the registry of
// kinds is read: text and feeling get recording views, weather a failing one, the other kinds
// none; and the day page itself, as the program registers it.
void registerElementViewClasses();

// The page layout as kind identifiers.
void setLayout(const QStringList& elementIds);
QStringList layout();

// A loaded diary of its own.
class DayPageFixture {
public:
    DayPageFixture();
    ~DayPageFixture();

    DiaryDatabaseController& database() { return *m_database; }
    Diary* diary() const { return m_database->diary(); }
    store::Context& context() const { return *m_database->context(); }

    // A day page for the date, made as the main window makes it.
    std::unique_ptr<DayViewController> makePage(const QDateTime& date);
    // The same page shown in a window of its own, once the window is on screen.
    std::unique_ptr<DayViewController> makeShownPage(const QDateTime& date);

private:
    std::unique_ptr<DiaryDatabaseController> m_database;
};

QDateTime day(int year, int month, int dayOfMonth);
// The kind identifiers of a page's boxes, in order.
QStringList boxKinds(const DayViewController& page);

} // namespace daypagetest
