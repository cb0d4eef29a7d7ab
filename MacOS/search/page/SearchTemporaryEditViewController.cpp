#include "SearchTemporaryEditViewController.h"

#include "Core/dates/DateAdditions.h"
#include "Core/logging/LocalizationAdditions.h"
#include "Core/model/PredicateSearch.h"
#include "MacOS/search/sidebar/SelectionViewController.h"
#include "platform/foundation/NotificationCenter.h"

#include <QLocale>
#include <QRegularExpression>

namespace {

const QString pageKeyPath = QStringLiteral("Page");
constexpr int barHeight = 32;

// The locale's long date without the weekday and with the month's short name.
QString mediumDateString(const QDate& date)
{
    QString format = QLocale().dateFormat(QLocale::LongFormat);
    format.remove(QRegularExpression(QStringLiteral("d{4}[,.]?\\s*")));
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return QLocale().toString(date, format.trimmed());
}

} // namespace

SearchTemporaryEditViewController::SearchTemporaryEditViewController(QObject* parent)
    : appkit::ViewController(parent)
{
    setNibName(QStringLiteral("SearchTemporaryEditView"));
}

SearchTemporaryEditViewController::~SearchTemporaryEditViewController() = default;

bool SearchTemporaryEditViewController::initWithSearch(Search* search, const QDateTime& day)
{
    m_search = dynamic_cast<PredicateSearch*>(search);
    m_day = day;
    if (!m_search)
        return false;
    setRepresentedObject(QVariant::fromValue(static_cast<store::ManagedObject*>(m_search)));
    return true;
}

QPushButton* SearchTemporaryEditViewController::buttonFor(Period period) const
{
    switch (period) {
    case Period::Ever:
        return m_everButton;
    case Period::Year:
        return m_yearButton;
    case Period::Month:
        return m_monthButton;
    case Period::Week:
        return m_weekButton;
    case Period::Day:
        break;
    }
    return m_dayButton;
}

QWidget* SearchTemporaryEditViewController::loadView()
{
    auto* root = new QWidget;
    root->setObjectName(nibName());
    root->resize(600, barHeight);
    auto button = [this, root](const char* key, const char* name, bool checkable) {
        auto* made = new QPushButton(LocalizationAdditions::localizedStringForKey(this, QString::fromLatin1(key)), root);
        made->setObjectName(QString::fromLatin1(name));
        made->setCheckable(checkable);
        return made;
    };
    m_everButton = button("ever", "everButton", true);
    m_everButton->setChecked(true);
    m_yearButton = button("year", "yearButton", true);
    m_monthButton = button("month", "monthButton", true);
    m_weekButton = button("week", "weekButton", true);
    m_dayButton = button("onlyat", "dayButton", true);
    m_saveButton = button("save", "saveButton", false);
    connect(m_everButton, &QPushButton::clicked, this, &SearchTemporaryEditViewController::ever);
    connect(m_yearButton, &QPushButton::clicked, this, &SearchTemporaryEditViewController::year);
    connect(m_monthButton, &QPushButton::clicked, this, &SearchTemporaryEditViewController::month);
    connect(m_weekButton, &QPushButton::clicked, this, &SearchTemporaryEditViewController::week);
    connect(m_dayButton, &QPushButton::clicked, this, &SearchTemporaryEditViewController::dayOnly);
    connect(m_saveButton, &QPushButton::clicked, this, &SearchTemporaryEditViewController::save);
    return root;
}

void SearchTemporaryEditViewController::viewDidLoad()
{
    m_awaked = true;
    const QString onlyAt = LocalizationAdditions::localizedStringForKey(this, QStringLiteral("onlyat"));
    m_dayButton->setText(onlyAt.contains(QStringLiteral("%@")) ? QString(onlyAt).replace(QStringLiteral("%@"), mediumDateString(m_day.toUTC().date()))
                                                               : onlyAt);
    layOutButtons();
    // Every newly shown search starts without a period.
    ever();
}

void SearchTemporaryEditViewController::layOutButtons()
{
    QPushButton* previous = nullptr;
    for (QPushButton* button : {m_everButton.data(), m_yearButton.data(), m_monthButton.data(), m_weekButton.data(), m_dayButton.data()}) {
        const int x = previous ? int(float(previous->x()) + float(previous->width()) + float(buttonGap)) : buttonGap;
        button->move(x, (barHeight - button->sizeHint().height()) / 2);
        button->resize(button->sizeHint());
        previous = button;
    }
    m_saveButton->resize(m_saveButton->sizeHint());
    m_saveButton->move(int(float(previous->x()) + float(previous->width()) + 4 * buttonGap), previous->y());
}

int SearchTemporaryEditViewController::firstWeekdayOfUsersCalendar()
{
    // Monday is 1 and Sunday 7 for the locale; Sunday is 1 for the diary's dates.
    return int(QLocale().firstDayOfWeek()) % 7 + 1;
}

store::Predicate SearchTemporaryEditViewController::periodPredicate(Period period, const QString& text, const QDateTime& now, const QDateTime& day,
                                                                    int firstWeekday)
{
    const QString bounded = QStringLiteral("Page CONTAINS %@ AND Date>=%@ AND Date<%@");
    switch (period) {
    case Period::Ever:
        break;
    case Period::Day:
        return store::Predicate::parse(QStringLiteral("Page CONTAINS %@ AND Date==%@"), {text, day});
    case Period::Year: {
        const QDateTime from = DateAdditions::dateWithYear(DateAdditions::yearOfCommonEra(now), 1, 1);
        return store::Predicate::parse(bounded, {text, from, DateAdditions::dateByAddingYears(from, 1, 0, 0)});
    }
    case Period::Month: {
        const QDateTime from = DateAdditions::dateWithYear(DateAdditions::yearOfCommonEra(now), DateAdditions::monthOfYear(now), 1);
        return store::Predicate::parse(bounded, {text, from, DateAdditions::dateByAddingYears(from, 0, 1, 0)});
    }
    case Period::Week: {
        QDateTime from = now;
        for (int step = 0; step < 7 && DateAdditions::dayOfWeek(from) != firstWeekday; ++step)
            from = DateAdditions::dateByAddingYears(from, 0, 0, -1);
        return store::Predicate::parse(bounded, {text, from, DateAdditions::dateByAddingYears(from, 0, 0, 7)});
    }
    }
    return store::Predicate::parse(QStringLiteral("Page CONTAINS %@"), {text});
}

void SearchTemporaryEditViewController::choosePeriod(Period period)
{
    for (Period other : {Period::Ever, Period::Year, Period::Month, Period::Week, Period::Day}) {
        if (other != period && buttonFor(other))
            buttonFor(other)->setChecked(false);
    }
    if (!m_search)
        return;
    const QString text = searchTextInPredicate(m_search->parsedPredicate()).value_or(QString());
    const QString format = periodPredicate(period, text, DateAdditions::currentDiaryDate(), m_day, firstWeekdayOfUsersCalendar()).predicateFormat();
    // The same predicate again would only make the engine search again for the same days.
    if (format != m_search->predicate())
        m_search->setPredicate(format);
    if (m_search->title() != text)
        m_search->setTitle(text);
}

void SearchTemporaryEditViewController::ever()
{
    choosePeriod(Period::Ever);
}

void SearchTemporaryEditViewController::year()
{
    choosePeriod(Period::Year);
}

void SearchTemporaryEditViewController::month()
{
    choosePeriod(Period::Month);
}

void SearchTemporaryEditViewController::week()
{
    choosePeriod(Period::Week);
}

void SearchTemporaryEditViewController::dayOnly()
{
    choosePeriod(Period::Day);
}

void SearchTemporaryEditViewController::save()
{
    if (!m_search)
        return;
    m_search->setTemporary(false);
    foundation::NotificationCenter::defaultCenter().post(SelectionViewController::searchSelectNotificationName,
                                                         static_cast<store::ManagedObject*>(m_search));
}

std::optional<QString> SearchTemporaryEditViewController::searchTextInPredicate(const std::optional<store::Predicate>& predicate)
{
    if (!predicate)
        return std::nullopt;
    if (predicate->kind() == store::Predicate::Kind::Compound) {
        for (const store::Predicate& subpredicate : predicate->subpredicates()) {
            if (std::optional<QString> text = searchTextInPredicate(subpredicate))
                return text;
        }
        return std::nullopt;
    }
    if (predicate->kind() != store::Predicate::Kind::Comparison)
        return std::nullopt;
    const store::Expression& left = predicate->leftExpression();
    const store::Expression& right = predicate->rightExpression();
    if (left.kind() == store::Expression::Kind::KeyPath && left.keyPath() == pageKeyPath && right.kind() == store::Expression::Kind::Constant
        && right.constantValue().typeId() == QMetaType::QString)
        return right.constantValue().toString();
    return std::nullopt;
}

void SearchTemporaryEditViewController::dispose()
{
    if (m_awaked) {
        m_awaked = false;
        m_search = nullptr;
    }
    appkit::ViewController::dispose();
}
