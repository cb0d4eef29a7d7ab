#pragma once

#include "SearchEditing.h"

#include "Core/logging/LoggingAdditions.h"
#include "platform/appkit/ViewController.h"
#include "platform/objectstore/Predicate.h"

#include <QDateTime>
#include <QPointer>
#include <QPushButton>

class PredicateSearch;

// The period bar above the page of the toolbar's search: the searched text over the whole diary,
// this year, this month, this week or only the day shown when the search began; and a button
// that keeps the search among the saved ones.
class SearchTemporaryEditViewController : public appkit::ViewController, public TemporarySearchEditing, public LoggingAdditions {
    Q_OBJECT
public:
    enum class Period { Ever, Year, Month, Week, Day };
    static constexpr int buttonGap = 5;

    Q_INVOKABLE explicit SearchTemporaryEditViewController(QObject* parent = nullptr);
    ~SearchTemporaryEditViewController() override;

    bool initWithSearch(Search* search, const QDateTime& day) override;

    PredicateSearch* search() const { return m_search; }
    const QDateTime& day() const { return m_day; }
    QPushButton* buttonFor(Period period) const;
    QPushButton* saveButton() const { return m_saveButton; }

    // The period buttons' actions: the text searched for within the period.
    void ever();
    void year();
    void month();
    void week();
    void dayOnly();
    // Keeps the search: it joins the saved searches in the sidebar, which selects it.
    void save();
    void dispose() override;

    // The text the predicate searches the page for: the first such text, depth first.
    static std::optional<QString> searchTextInPredicate(const std::optional<store::Predicate>& predicate);
    // The predicate of the text within the period counted from the moment (and, for a day
    // only, the day); the first weekday counts from 1 for Sunday.
    static store::Predicate periodPredicate(Period period, const QString& text, const QDateTime& now, const QDateTime& day, int firstWeekday);
    // The first weekday of the user's calendar, counting from 1 for Sunday.
    static int firstWeekdayOfUsersCalendar();

protected:
    QWidget* loadView() override;
    void viewDidLoad() override;

private:
    void choosePeriod(Period period);
    void layOutButtons();

    PredicateSearch* m_search = nullptr;
    QDateTime m_day;
    bool m_awaked = false;
    QPointer<QPushButton> m_everButton;
    QPointer<QPushButton> m_yearButton;
    QPointer<QPushButton> m_monthButton;
    QPointer<QPushButton> m_weekButton;
    QPointer<QPushButton> m_dayButton;
    QPointer<QPushButton> m_saveButton;
};
