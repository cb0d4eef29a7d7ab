#include "CalendarFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTimeZone>

#include <libical/ical.h>

#include <algorithm>

namespace sources {

QMutex& calendarLibraryMutex()
{
    static QMutex mutex;
    return mutex;
}

namespace {

// A rule that repeats without end stops here, also when it never reaches the window.
constexpr int maximumOccurrencesPerRule = 100000;
// Larger files are not calendars anyone keeps by hand or by program.
constexpr qint64 maximumFileSize = 64 * 1024 * 1024;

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
    known.insert(tzid, zone);
    return zone;
}

Zone zoneOf(icalproperty* property, icalcomponent* calendar)
{
    icalparameter* parameter = icalproperty_get_first_parameter(property, ICAL_TZID_PARAMETER);
    const char* tzid = parameter ? icalparameter_get_tzid(parameter) : nullptr;
    if (!tzid || !*tzid)
        return {};
    if (calendar) {
        if (icaltimezone* defined = icalcomponent_get_timezone(calendar, tzid))
            return {defined, {}};
    }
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

// Whether two starts name the same occurrence: by date for whole days, else by moment.
bool sameOccurrence(const Start& occurrence, const Start& named)
{
    if (named.isDate || occurrence.isDate)
        return occurrence.date == named.date;
    return occurrence.moment == named.moment;
}

// Start and length of one event definition.
struct EventTimes {
    Start start;
    icaltimetype rawStart;
    Zone zone;
    bool allDay = false;
    qint64 seconds = 0;
    qint64 days = 0;
};

std::optional<EventTimes> timesOf(icalcomponent* event, icalcomponent* calendar)
{
    icalproperty* startProperty = icalcomponent_get_first_property(event, ICAL_DTSTART_PROPERTY);
    if (!startProperty)
        return std::nullopt;
    EventTimes times;
    times.rawStart = icalproperty_get_dtstart(startProperty);
    if (icaltime_is_null_time(times.rawStart))
        return std::nullopt;
    times.zone = zoneOf(startProperty, calendar);
    times.start = startOf(times.rawStart, times.zone);
    times.allDay = times.rawStart.is_date;
    if (icalproperty* endProperty = icalcomponent_get_first_property(event, ICAL_DTEND_PROPERTY)) {
        const icaltimetype end = icalproperty_get_dtend(endProperty);
        const Start endStart = startOf(end, zoneOf(endProperty, calendar));
        if (times.allDay)
            times.days = times.start.date.daysTo(endStart.date);
        else
            times.seconds = times.start.moment.secsTo(endStart.moment);
    } else if (icalproperty* durationProperty = icalcomponent_get_first_property(event, ICAL_DURATION_PROPERTY)) {
        const qint64 seconds = icaldurationtype_as_int(icalproperty_get_duration(durationProperty));
        if (times.allDay)
            times.days = seconds / 86400;
        else
            times.seconds = seconds;
    }
    // A whole-day event lasts a day at least; nothing ends before it begins.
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
    icalcomponent* calendar;
};

// The occurrence that starts there, when it meets the window.
std::optional<CalendarEventOccurrence> occurrenceAt(const Start& start, const EventTimes& times, const Event& event, const QDateTime& from,
                                                    const QDateTime& to)
{
    CalendarEventOccurrence occurrence;
    QDateTime startMoment;
    QDateTime endMoment;
    if (times.allDay) {
        const QDate endDate = start.date.addDays(times.days);
        occurrence.startDate = QDateTime(start.date, QTime(0, 0), Qt::UTC);
        occurrence.endDate = QDateTime(endDate, QTime(0, 0), Qt::UTC);
        startMoment = QDateTime(start.date, QTime(0, 0), QTimeZone::systemTimeZone()).toUTC();
        endMoment = QDateTime(endDate, QTime(0, 0), QTimeZone::systemTimeZone()).toUTC();
    } else {
        startMoment = start.moment;
        endMoment = start.moment.addSecs(times.seconds);
        occurrence.startDate = startMoment;
        occurrence.endDate = endMoment;
    }
    const bool meets = startMoment < to && (endMoment > from || (startMoment == endMoment && startMoment >= from));
    if (!meets)
        return std::nullopt;
    occurrence.isAllDay = times.allDay;
    occurrence.uid = textOf(icalcomponent_get_uid(event.component));
    occurrence.title = textOf(icalcomponent_get_summary(event.component));
    if (icalproperty* stamp = icalcomponent_get_first_property(event.component, ICAL_DTSTAMP_PROPERTY))
        occurrence.dateStamp = momentOf(icalproperty_get_dtstamp(stamp), {});
    return occurrence;
}

// Where the event's own rules put its occurrences, up to the end of the window.
QList<Start> ruleStarts(const EventTimes& times, const Event& event, const QDateTime& to)
{
    QList<Start> starts;
    icalproperty* rule = icalcomponent_get_first_property(event.component, ICAL_RRULE_PROPERTY);
    if (!rule)
        starts << times.start;
    for (; rule; rule = icalcomponent_get_next_property(event.component, ICAL_RRULE_PROPERTY)) {
        icalrecur_iterator* iterator = icalrecur_iterator_new(icalproperty_get_rrule(rule), times.rawStart);
        if (!iterator) {
            starts << times.start;
            continue;
        }
        for (int count = 0; count < maximumOccurrencesPerRule; ++count) {
            const icaltimetype next = icalrecur_iterator_next(iterator);
            if (icaltime_is_null_time(next))
                break;
            const Start start = startOf(next, times.zone);
            if (!start.moment.isValid() || start.moment >= to)
                break;
            starts << start;
        }
        icalrecur_iterator_free(iterator);
    }
    for (icalproperty* extra = icalcomponent_get_first_property(event.component, ICAL_RDATE_PROPERTY); extra;
         extra = icalcomponent_get_next_property(event.component, ICAL_RDATE_PROPERTY)) {
        const icaldatetimeperiodtype value = icalproperty_get_rdate(extra);
        const icaltimetype time = icaltime_is_null_time(value.time) ? value.period.start : value.time;
        if (!icaltime_is_null_time(time))
            starts << startOf(time, zoneOf(extra, event.calendar));
    }
    for (icalproperty* excluded = icalcomponent_get_first_property(event.component, ICAL_EXDATE_PROPERTY); excluded;
         excluded = icalcomponent_get_next_property(event.component, ICAL_EXDATE_PROPERTY)) {
        const Start named = startOf(icalproperty_get_exdate(excluded), zoneOf(excluded, event.calendar));
        starts.removeIf([&named](const Start& start) { return sameOccurrence(start, named); });
    }
    // A date that both a rule and an extra date name is one occurrence.
    QList<Start> unique;
    for (const Start& start : std::as_const(starts)) {
        if (std::none_of(unique.cbegin(), unique.cend(), [&start](const Start& kept) { return sameOccurrence(kept, start); }))
            unique << start;
    }
    return unique;
}

std::optional<Start> recurrenceIdOf(const Event& event)
{
    icalproperty* property = icalcomponent_get_first_property(event.component, ICAL_RECURRENCEID_PROPERTY);
    if (!property)
        return std::nullopt;
    return startOf(icalproperty_get_recurrenceid(property), zoneOf(property, event.calendar));
}

QString calendarNameOf(icalcomponent* calendar)
{
    for (icalproperty* property = icalcomponent_get_first_property(calendar, ICAL_X_PROPERTY); property;
         property = icalcomponent_get_next_property(calendar, ICAL_X_PROPERTY)) {
        if (qstricmp(icalproperty_get_x_name(property), "X-WR-CALNAME") == 0)
            return textOf(icalproperty_get_x(property)).trimmed();
    }
    return {};
}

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
    const QByteArray text = file.readAll();
    icalcomponent* root = icalparser_parse_string(text.constData());
    if (!root) {
        if (why)
            *why = QStringLiteral("no calendar data");
        return nullptr;
    }
    return std::unique_ptr<CalendarFile>(new CalendarFile(root));
}

CalendarFile::CalendarFile(icalcomponent* root)
    : m_root(root)
{
    QList<icalcomponent*> calendars;
    if (icalcomponent_isa(root) == ICAL_XROOT_COMPONENT) {
        for (icalcomponent* calendar = icalcomponent_get_first_component(root, ICAL_VCALENDAR_COMPONENT); calendar;
             calendar = icalcomponent_get_next_component(root, ICAL_VCALENDAR_COMPONENT))
            calendars << calendar;
    } else {
        calendars << root;
    }
    for (icalcomponent* calendar : std::as_const(calendars)) {
        if (m_calendarName.isEmpty() && icalcomponent_isa(calendar) == ICAL_VCALENDAR_COMPONENT)
            m_calendarName = calendarNameOf(calendar);
        QList<icalcomponent*> events;
        if (icalcomponent_isa(calendar) == ICAL_VEVENT_COMPONENT) {
            events << calendar;
        } else {
            for (icalcomponent* event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
                 event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT))
                events << event;
        }
        for (icalcomponent* event : std::as_const(events)) {
            const QString uid = textOf(icalcomponent_get_uid(event)).trimmed();
            if (uid.isEmpty())
                continue;
            if (!m_events.contains(uid))
                m_uids << uid;
            m_events[uid].append(event);
        }
    }
}

CalendarFile::~CalendarFile()
{
    icalcomponent_free(m_root);
}

QList<CalendarStore::EventDigest> CalendarFile::digests() const
{
    QList<CalendarStore::EventDigest> digests;
    for (const QString& uid : m_uids) {
        QCryptographicHash hash(QCryptographicHash::Sha256);
        for (icalcomponent* component : m_events.value(uid)) {
            char* text = icalcomponent_as_ical_string_r(component);
            hash.addData(QByteArrayView(text ? text : ""));
            icalmemory_free_buffer(text);
        }
        digests.append({uid, hash.result()});
    }
    return digests;
}

QList<CalendarEventOccurrence> CalendarFile::occurrences(const QString& uid, const QDateTime& from, const QDateTime& to) const
{
    QList<CalendarEventOccurrence> found;
    const QList<icalcomponent*> components = m_events.value(uid);
    QList<Event> moved;
    std::optional<Event> master;
    for (icalcomponent* component : components) {
        const Event event{component, icalcomponent_get_parent(component)};
        if (icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY))
            moved << event;
        else if (!master)
            master = event;
    }
    const auto add = [&](const Start& start, const EventTimes& times, const Event& event) {
        if (std::optional<CalendarEventOccurrence> occurrence = occurrenceAt(start, times, event, from, to))
            found << *occurrence;
    };
    if (master && !isCancelled(master->component)) {
        if (const std::optional<EventTimes> times = timesOf(master->component, master->calendar)) {
            QList<Start> starts = ruleStarts(*times, *master, to);
            // An occurrence moved elsewhere or cancelled on its own is not where the rule puts it.
            for (const Event& event : std::as_const(moved)) {
                if (const std::optional<Start> named = recurrenceIdOf(event))
                    starts.removeIf([&named](const Start& start) { return sameOccurrence(start, *named); });
            }
            for (const Start& start : std::as_const(starts))
                add(start, *times, *master);
        }
    }
    for (const Event& event : std::as_const(moved)) {
        if (isCancelled(event.component))
            continue;
        if (const std::optional<EventTimes> times = timesOf(event.component, event.calendar))
            add(times->start, *times, event);
    }
    return found;
}

} // namespace sources
