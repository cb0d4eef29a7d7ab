#include "CalendarFile.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QFile>
#include <QThread>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>

namespace sources {

QMutex& calendarLibraryMutex()
{
    static QMutex mutex;
    return mutex;
}

namespace {

// The zone in which the times of one property are read.
struct Zone {
    // Defined in the calendar itself.
    icaltimezone* defined = nullptr;
    // Known to the system by the name; invalid: the system's own zone.
    QTimeZone known;

    QTimeZone qtZone() const { return known.isValid() ? known : QTimeZone::systemTimeZone(); }
};

// A zone name as calendar programs write it: an IANA name, a Windows name, or an IANA name
// behind a prefix of the program's own ("/freeassociation.sourceforge.net/Europe/Berlin").
// Only under the library's lock, which also guards the names already looked up.
QTimeZone zoneForName(const QByteArray& tzid)
{
    static QHash<QByteArray, QTimeZone> known;
    const auto cached = known.constFind(tzid);
    if (cached != known.cend())
        return *cached;
    QTimeZone zone;
    for (QByteArray name = tzid; !name.isEmpty();) {
        if (QTimeZone::isTimeZoneIdAvailable(name)) {
            zone = QTimeZone(name);
            break;
        }
        const QByteArray iana = QTimeZone::windowsIdToDefaultIanaId(name);
        if (!iana.isEmpty()) {
            zone = QTimeZone(iana);
            break;
        }
        const qsizetype slash = name.indexOf('/');
        name = slash < 0 ? QByteArray() : name.mid(slash + 1);
    }
    // Names are few in real calendars; a file full of made-up ones does not fill the memory.
    if (known.size() < 1024)
        known.insert(tzid, zone);
    return zone;
}

Zone zoneOf(icalproperty* property, const CalendarFile& file)
{
    icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char* tzid = parameter ? icalparameter_get_tzid(parameter) : nullptr;
    if (!tzid || !*tzid)
        return {};
    if (icaltimezone* defined = file.definedZone(QByteArray(tzid)))
        return {defined, {}};
    return {nullptr, zoneForName(QByteArray(tzid))};
}

QDate dateOf(const icaltimetype& time)
{
    return QDate(time.year, time.month, time.day);
}

// A time of the calendar as a real moment; a date as the start of that day in the zone.
QDateTime momentOf(const icaltimetype& time, const Zone& zone)
{
    if (icaltime_is_null_time(time))
        return {};
    const QDate date = dateOf(time);
    if (time.is_date)
        return QDateTime(date, QTime(0, 0), zone.qtZone()).toUTC();
    if (icaltime_is_utc(time))
        return QDateTime(date, QTime(time.hour, time.minute, time.second), Qt::UTC);
    if (zone.defined)
        return QDateTime::fromSecsSinceEpoch(qint64(icaltime_as_timet_with_zone(time, zone.defined)), Qt::UTC);
    return QDateTime(date, QTime(time.hour, time.minute, time.second), zone.qtZone()).toUTC();
}

// When one occurrence begins: its moment, and for a whole-day one its date.
struct Start {
    QDateTime moment;
    QDate date;
    bool isDate = false;
};

Start startOf(const icaltimetype& time, const Zone& zone)
{
    return {momentOf(time, zone), dateOf(time), bool(time.is_date)};
}

// The order in which starts are sorted and doubles found: whole days by their date, before the
// times of that date.
bool startsBefore(const Start& a, const Start& b)
{
    if (a.date != b.date)
        return a.date < b.date;
    if (a.isDate != b.isDate)
        return a.isDate;
    return a.moment < b.moment;
}

// Whether two starts name the same occurrence: by date for whole days, else by moment.
bool sameOccurrence(const Start& occurrence, const Start& named)
{
    if (named.isDate || occurrence.isDate)
        return occurrence.date == named.date;
    return occurrence.moment == named.moment;
}

// The occurrences that excluded dates and moved occurrences take away from where the rules put
// them, looked up by sorted keys.
class NamedOccurrences {
public:
    void add(const Start& named)
    {
        if (named.isDate)
            m_wholeDays.push_back(named.date);
        else if (named.moment.isValid())
            m_moments.push_back(named.moment);
        m_dates.push_back(named.date);
    }

    void sort()
    {
        std::sort(m_wholeDays.begin(), m_wholeDays.end());
        std::sort(m_moments.begin(), m_moments.end());
        std::sort(m_dates.begin(), m_dates.end());
    }

    // sameOccurrence() against every named one.
    bool contains(const Start& start) const
    {
        if (start.isDate)
            return std::binary_search(m_dates.cbegin(), m_dates.cend(), start.date);
        return std::binary_search(m_wholeDays.cbegin(), m_wholeDays.cend(), start.date)
            || std::binary_search(m_moments.cbegin(), m_moments.cend(), start.moment);
    }

private:
    std::vector<QDate> m_wholeDays;
    std::vector<QDateTime> m_moments;
    std::vector<QDate> m_dates;
};

// Start and length of one event definition.
struct EventTimes {
    Start start;
    icaltimetype rawStart;
    Zone zone;
    bool allDay = false;
    qint64 seconds = 0;
    qint64 days = 0;
};

// A duration in seconds; nothing for a negative one. Counted in 64 bits: the library's own sum
// overflows for durations of many years.
std::optional<qint64> secondsOf(const icaldurationtype& duration)
{
    if (duration.is_neg)
        return std::nullopt;
    return ((qint64(duration.weeks) * 7 + qint64(duration.days)) * 24 + qint64(duration.hours)) * 3600 + qint64(duration.minutes) * 60
        + qint64(duration.seconds);
}

std::optional<EventTimes> timesOf(icalcomponent* event, const CalendarFile& file)
{
    icalproperty* startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!startProperty)
        return std::nullopt;
    EventTimes times;
    times.rawStart = icalproperty_get_dtstart(startProperty);
    if (icaltime_is_null_time(times.rawStart))
        return std::nullopt;
    times.zone = zoneOf(startProperty, file);
    times.start = startOf(times.rawStart, times.zone);
    if (!times.start.moment.isValid())
        return std::nullopt;
    times.allDay = times.rawStart.is_date;
    if (icalproperty* endProperty = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const icaltimetype end = icalproperty_get_dtend(endProperty);
        const Start endStart = startOf(end, zoneOf(endProperty, file));
        if (times.allDay)
            times.days = times.start.date.daysTo(endStart.date);
        else if (endStart.moment.isValid())
            times.seconds = times.start.moment.secsTo(endStart.moment);
    } else if (icalproperty* durationProperty = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        // An event that ends before it begins is no event.
        const std::optional<qint64> seconds = secondsOf(icalproperty_get_duration(durationProperty));
        if (!seconds)
            return std::nullopt;
        if (times.allDay)
            times.days = *seconds / 86400;
        else
            times.seconds = *seconds;
    }
    // A whole-day event lasts a day at least; an end before the start makes a moment.
    times.days = std::max<qint64>(times.days, 1);
    times.seconds = std::max<qint64>(times.seconds, 0);
    return times;
}

bool isCancelled(icalcomponent* event)
{
    return icalcomponent_get_first_property(event, ICAL_STATUS_PROPERTY) && icalcomponent_get_status(event) == ICAL_STATUS_CANCELLED;
}

QString textOf(const char* text)
{
    return text ? QString::fromUtf8(text) : QString();
}

struct Event {
    icalcomponent* component;
    const CalendarFile* file;
};

// What one read looks at: occurrences that meet [from, to), found before the deadline.
struct Window {
    QDateTime from;
    QDateTime to;
    QDeadlineTimer deadline;

    bool isOver() const { return deadline.hasExpired() || QThread::currentThread()->isInterruptionRequested(); }
};

// Where one occurrence lies in time, as real moments.
struct Period {
    QDateTime begin;
    QDateTime end;
};

Period periodOf(const Start& start, const EventTimes& times)
{
    if (times.allDay) {
        return {QDateTime(start.date, QTime(0, 0), QTimeZone::systemTimeZone()).toUTC(),
            QDateTime(start.date.addDays(times.days), QTime(0, 0), QTimeZone::systemTimeZone()).toUTC()};
    }
    return {start.moment, start.moment.addSecs(times.seconds)};
}

bool meets(const Period& period, const Window& window)
{
    if (!period.begin.isValid() || !period.end.isValid())
        return false;
    return period.begin < window.to && (period.end > window.from || (period.begin == period.end && period.begin >= window.from));
}

// The occurrence that starts there, when it meets the window.
std::optional<CalendarEventOccurrence> occurrenceAt(const Start& start, const EventTimes& times, const Event& event, const Window& window)
{
    if (!meets(periodOf(start, times), window))
        return std::nullopt;
    CalendarEventOccurrence occurrence;
    if (times.allDay) {
        occurrence.startDate = QDateTime(start.date, QTime(0, 0), Qt::UTC);
        occurrence.endDate = QDateTime(start.date.addDays(times.days), QTime(0, 0), Qt::UTC);
    } else {
        occurrence.startDate = start.moment;
        occurrence.endDate = start.moment.addSecs(times.seconds);
    }
    occurrence.isAllDay = times.allDay;
    occurrence.title = textOf(icalcomponent_get_summary(event.component));
    if (icalproperty* stamp = icalcomponent_get_first_property(event.component, ICAL_DTSTAMP_PROPERTY))
        occurrence.dateStamp = momentOf(icalproperty_get_dtstamp(stamp), {});
    return occurrence;
}

bool holdsValues(const short* values)
{
    return values[0] != ICAL_RECURRENCE_ARRAY_MAX;
}

// Whether some month has one of the rule's days of the month: for the 30th of February the
// library searches for years before it gives up.
bool mayMatchDaysOfMonth(const icalrecurrencetype& rule)
{
    if (!holdsValues(rule.by_month_day))
        return true;
    // Without months of its own every month counts, and some month has 31 days.
    QList<int> longestMonths;
    for (int at = 0; at < ICAL_BY_MONTH_SIZE && rule.by_month[at] != ICAL_RECURRENCE_ARRAY_MAX; ++at) {
        const int month = std::clamp(icalrecurrencetype_month_month(rule.by_month[at]), 1, 12);
        longestMonths << (month == 2 ? 29 : QDate(2023, month, 1).daysInMonth());
    }
    if (longestMonths.isEmpty())
        longestMonths << 31;
    for (const int longest : std::as_const(longestMonths)) {
        for (int at = 0; at < ICAL_BY_MONTHDAY_SIZE && rule.by_month_day[at] != ICAL_RECURRENCE_ARRAY_MAX; ++at) {
            const int day = std::abs(int(rule.by_month_day[at]));
            if (day >= 1 && day <= longest)
                return true;
        }
    }
    return false;
}

// Whether the library finds each next occurrence of the rule quickly. It steps through time at
// the rule's frequency and tests every step against the rule's filters: a frequency finer than
// a day with a filter of days, months or positions can take minutes for one step.
bool stepsQuickly(const icalrecurrencetype& rule)
{
    const bool filtersDays = holdsValues(rule.by_month_day) || holdsValues(rule.by_year_day) || holdsValues(rule.by_week_no)
        || holdsValues(rule.by_month) || holdsValues(rule.by_set_pos);
    bool ordinalWeekdays = false;
    for (int at = 0; at < ICAL_BY_DAY_SIZE && rule.by_day[at] != ICAL_RECURRENCE_ARRAY_MAX; ++at)
        ordinalWeekdays = ordinalWeekdays || icalrecurrencetype_day_position(rule.by_day[at]) != 0;
    switch (rule.freq) {
    case ICAL_SECONDLY_RECURRENCE:
        return !filtersDays && !holdsValues(rule.by_day);
    case ICAL_MINUTELY_RECURRENCE:
    case ICAL_HOURLY_RECURRENCE:
        return !filtersDays && !ordinalWeekdays;
    default:
        return mayMatchDaysOfMonth(rule);
    }
}

// The moment as a time of the rule's start: the same kind of value, in the start's own zone.
icaltimetype ruleTimeOf(const QDateTime& moment, const EventTimes& times)
{
    icaltimetype time = times.rawStart;
    QDateTime local;
    if (times.allDay || !icaltime_is_utc(times.rawStart)) {
        if (!times.allDay && times.zone.defined) {
            const icaltimetype inZone = icaltime_from_timet_with_zone(time_t(moment.toSecsSinceEpoch()), 0, times.zone.defined);
            local = QDateTime(dateOf(inZone), QTime(inZone.hour, inZone.minute, inZone.second), Qt::UTC);
        } else {
            local = moment.toTimeZone(times.zone.qtZone());
        }
    } else {
        local = moment.toUTC();
    }
    time.year = local.date().year();
    time.month = local.date().month();
    time.day = local.date().day();
    if (!times.allDay) {
        time.hour = local.time().hour();
        time.minute = local.time().minute();
        time.second = local.time().second();
    }
    return time;
}

// Where the event's own rules and extra dates put its occurrences that may meet the window, in
// order and each once, at most maximumOccurrences of them.
QList<Start> ruleStarts(const EventTimes& times, const Event& event, const Window& window)
{
    // Occurrences that begin earlier than this end before the window.
    const QDateTime earliest = times.allDay ? window.from.addDays(-times.days - 1) : window.from.addSecs(-times.seconds);
    const auto mayMeet = [&](const Start& start) { return meets(periodOf(start, times), window); };
    QList<Start> starts;
    icalproperty* rule = icalcomponent_get_first_property(event.component, ICAL_RRULE_PROPERTY);
    if (!rule && mayMeet(times.start))
        starts << times.start;
    for (; rule && !window.isOver(); rule = icalcomponent_get_next_property(event.component, ICAL_RRULE_PROPERTY)) {
        const icalrecurrencetype recurrence = icalproperty_get_rrule(rule);
        if (!icaltime_is_null_time(recurrence.until) && momentOf(recurrence.until, times.zone) < earliest)
            continue;
        icalrecur_iterator* iterator = stepsQuickly(recurrence) ? icalrecur_iterator_new(recurrence, times.rawStart) : nullptr;
        if (!iterator) {
            // A rule that cannot be followed leaves the event where it starts.
            if (mayMeet(times.start))
                starts << times.start;
            continue;
        }
        // A rule without a count may begin anywhere, so it need not be followed from its start.
        if (recurrence.count == 0 && earliest > times.start.moment)
            icalrecur_iterator_set_start(iterator, ruleTimeOf(earliest, times));
        for (int found = 0; found < CalendarFile::maximumOccurrences && !window.isOver();) {
            const icaltimetype next = icalrecur_iterator_next(iterator);
            if (icaltime_is_null_time(next))
                break;
            const Start start = startOf(next, times.zone);
            if (!start.moment.isValid() || start.moment >= window.to)
                break;
            if (mayMeet(start)) {
                starts << start;
                ++found;
            }
        }
        icalrecur_iterator_free(iterator);
    }
    for (icalproperty* extra = icalcomponent_get_first_property(event.component, ICAL_RDATE_PROPERTY); extra;
         extra = icalcomponent_get_next_property(event.component, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(extra);
        const icaltimetype time = icaltime_is_null_time(value.time) ? value.period.start : value.time;
        if (icaltime_is_null_time(time))
            continue;
        if (const Start start = startOf(time, zoneOf(extra, *event.file)); mayMeet(start))
            starts << start;
    }
    // A date that both a rule and an extra date name is one occurrence.
    std::sort(starts.begin(), starts.end(), startsBefore);
    const auto doubles = std::unique(starts.begin(), starts.end(), [](const Start& kept, const Start& next) { return sameOccurrence(next, kept); });
    starts.erase(doubles, starts.end());
    NamedOccurrences excluded;
    for (icalproperty* property = icalcomponent_get_first_property(event.component, ICAL_EXDATE_PROPERTY); property;
         property = icalcomponent_get_next_property(event.component, ICAL_EXDATE_PROPERTY))
        excluded.add(startOf(icalproperty_get_exdate(property), zoneOf(property, *event.file)));
    excluded.sort();
    starts.removeIf([&excluded](const Start& start) { return excluded.contains(start); });
    if (starts.size() > CalendarFile::maximumOccurrences)
        starts.resize(CalendarFile::maximumOccurrences);
    return starts;
}

std::optional<Start> recurrenceIdOf(const Event& event)
{
    icalproperty* property = icalcomponent_get_first_property(event.component, ICAL_RECURRENCEID_PROPERTY);
    if (!property)
        return std::nullopt;
    return startOf(icalproperty_get_recurrenceid(property), zoneOf(property, *event.file));
}

// The library's reading of one part of the file, freed with it.
class ParsedPart {
public:
    explicit ParsedPart(const QByteArray& text)
        : m_root(icalparser_parse_string(text.constData()))
    {
    }
    ~ParsedPart()
    {
        if (m_root)
            icalcomponent_free(m_root);
    }
    ParsedPart(const ParsedPart&) = delete;
    ParsedPart& operator=(const ParsedPart&) = delete;

    // The component of the kind, the part itself or the first one in it.
    icalcomponent* component(icalcomponent_kind kind) const
    {
        if (!m_root || icalcomponent_isa(m_root) == kind)
            return m_root;
        return icalcomponent_get_first_component(m_root, kind);
    }
    icalcomponent* root() const { return m_root; }
    // Hands the part over to whoever frees it now.
    icalcomponent* take() { return std::exchange(m_root, nullptr); }

private:
    icalcomponent* m_root;
};

} // namespace

std::unique_ptr<CalendarFile> CalendarFile::parse(const QString& path, QString* why)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (why)
            *why = file.errorString();
        return nullptr;
    }
    if (file.size() > maximumFileSize) {
        if (why)
            *why = QStringLiteral("the file is larger than a calendar");
        return nullptr;
    }
    // Read no further than the limit, also when the file grows meanwhile.
    return fromText(file.read(maximumFileSize + 1), why);
}

std::unique_ptr<CalendarFile> CalendarFile::fromText(QByteArray text, QString* why)
{
    if (text.size() > maximumFileSize) {
        if (why)
            *why = QStringLiteral("the file is larger than a calendar");
        return nullptr;
    }
    std::optional<CalendarOutline> outline = CalendarOutline::read(text, why);
    if (!outline)
        return nullptr;
    return std::unique_ptr<CalendarFile>(new CalendarFile(std::move(text), std::move(*outline)));
}

CalendarFile::CalendarFile(QByteArray text, CalendarOutline outline)
    : m_text(std::move(text))
    , m_calendarName(std::move(outline.calendarName))
    , m_zoneDefinitions(std::move(outline.zones))
{
    for (const CalendarOutline::Event& event : std::as_const(outline.events)) {
        auto known = m_events.find(event.uid);
        if (known == m_events.end()) {
            m_uids << event.uid;
            known = m_events.insert(event.uid, {});
        }
        known->append(event.span);
    }
}

CalendarFile::~CalendarFile()
{
    if (m_zones.isEmpty())
        return;
    const QMutexLocker lock(&calendarLibraryMutex());
    for (icaltimezone* zone : std::as_const(m_zones)) {
        if (zone)
            icaltimezone_free(zone, 1);
    }
}

qint64 CalendarFile::sizeInMemory() const
{
    // The text, and for each event its UID and where it lies.
    return m_text.size() + qint64(m_uids.size()) * 128;
}

QList<CalendarStore::EventDigest> CalendarFile::digests() const
{
    QList<CalendarStore::EventDigest> digests;
    digests.reserve(m_uids.size());
    for (const QString& uid : m_uids) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (const CalendarOutline::Span& span : m_events.value(uid))
            hash.addData(QByteArrayView(m_text).sliced(span.begin, span.length));
        digests.append({uid, hash.result()});
    }
    return digests;
}

icaltimezone* CalendarFile::definedZone(const QByteArray& tzid) const
{
    const auto known = m_zones.constFind(tzid);
    if (known != m_zones.cend())
        return *known;
    icaltimezone* zone = nullptr;
    const auto definition = m_zoneDefinitions.constFind(tzid);
    if (definition != m_zoneDefinitions.cend()) {
        ParsedPart part(textOf(*definition));
        if (part.root() && icalcomponent_isa(part.root()) == ICAL_VTIMEZONE_COMPONENT) {
            zone = icaltimezone_new();
            if (!icaltimezone_set_component(zone, part.take())) {
                icaltimezone_free(zone, 1);
                zone = nullptr;
            }
        }
    }
    m_zones.insert(tzid, zone);
    return zone;
}

QList<CalendarEventOccurrence> CalendarFile::occurrences(const QString& uid, const QDateTime& from, const QDateTime& to) const
{
    QList<CalendarEventOccurrence> found;
    const auto spans = m_events.constFind(uid);
    if (spans == m_events.cend() || QThread::currentThread()->isInterruptionRequested())
        return found;
    const QMutexLocker lock(&calendarLibraryMutex());
    const Window window{from, to, QDeadlineTimer(maximumReadingTime)};
    std::vector<std::unique_ptr<ParsedPart>> parts;
    QList<Event> moved;
    std::optional<Event> master;
    for (const CalendarOutline::Span& span : *spans) {
        parts.push_back(std::make_unique<ParsedPart>(textOf(span)));
        icalcomponent* component = parts.back()->component(ICAL_VEVENT_COMPONENT);
        if (!component)
            continue;
        const Event event{component, this};
        if (icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY))
            moved << event;
        else if (!master)
            master = event;
    }
    const auto add = [&](const Start& start, const EventTimes& times, const Event& event) {
        if (found.size() >= maximumOccurrences)
            return;
        if (std::optional<CalendarEventOccurrence> occurrence = occurrenceAt(start, times, event, window)) {
            occurrence->uid = uid;
            found << *occurrence;
        }
    };
    if (master && !isCancelled(master->component)) {
        if (const std::optional<EventTimes> times = timesOf(master->component, *this)) {
            QList<Start> starts = ruleStarts(*times, *master, window);
            // An occurrence moved elsewhere or cancelled on its own is not where the rule puts it.
            NamedOccurrences replaced;
            for (const Event& event : std::as_const(moved)) {
                if (const std::optional<Start> named = recurrenceIdOf(event))
                    replaced.add(*named);
            }
            replaced.sort();
            for (const Start& start : std::as_const(starts)) {
                if (!replaced.contains(start))
                    add(start, *times, *master);
            }
        }
    }
    for (const Event& event : std::as_const(moved)) {
        if (window.isOver())
            break;
        if (isCancelled(event.component))
            continue;
        if (const std::optional<EventTimes> times = timesOf(event.component, *this))
            add(times->start, *times, event);
    }
    std::stable_sort(found.begin(), found.end(), [](const CalendarEventOccurrence& a, const CalendarEventOccurrence& b) { return a.startDate < b.startDate; });
    return found;
}

} // namespace sources
