#include "CalendarText.h"

#include <QThread>

#include <algorithm>
#include <array>

namespace sources {
namespace {

bool isLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// One line as it stands in the file: [begin, end) without its break, and where the next begins.
// A lone CR ends a line as well, since the library reads it so.
struct PhysicalLine {
    qsizetype begin = 0;
    qsizetype end = 0;
    qsizetype next = 0;
};

PhysicalLine physicalLineAt(QByteArrayView text, qsizetype at)
{
    const char* data = text.data();
    const qsizetype size = text.size();
    qsizetype end = at;
    while (end < size && !isLineBreak(data[end]))
        ++end;
    qsizetype next = end;
    if (next < size)
        next += data[next] == '\r' && next + 1 < size && data[next + 1] == '\n' ? 2 : 1;
    return {at, end, next};
}

QByteArrayView withoutLeadingBlanks(QByteArrayView text)
{
    qsizetype start = 0;
    while (start < text.size() && isBlank(text[start]))
        ++start;
    return text.sliced(start);
}

// Whether the library may take the line for the start of a component. Wider than the library's
// own test on purpose: a line counted here that the library reads otherwise only makes the
// nesting look deeper than it is.
bool looksLikeBegin(QByteArrayView line)
{
    const QByteArrayView text = withoutLeadingBlanks(line);
    return text.size() >= 5 && qstrnicmp(text.data(), "BEGIN", 5) == 0;
}

// The lines of a calendar file with their folded continuations (lines that begin with a blank)
// joined, as the format reads them.
class LogicalLines {
public:
    explicit LogicalLines(QByteArrayView text) : m_text(text) {}

    bool next()
    {
        if (m_position >= m_text.size())
            return false;
        m_begin = m_position;
        m_headSize = 0;
        m_beginLikeContinuations = 0;
        PhysicalLine line = physicalLineAt(m_text, m_position);
        appendToHead(line.begin, line.end);
        m_position = line.next;
        while (m_position < m_text.size() && isBlank(m_text[m_position])) {
            line = physicalLineAt(m_text, m_position);
            if (looksLikeBegin(m_text.sliced(line.begin, line.end - line.begin)))
                ++m_beginLikeContinuations;
            appendToHead(line.begin + 1, line.end);
            m_position = line.next;
        }
        return true;
    }

    // Where the line begins, and where the line after it begins.
    qsizetype begin() const { return m_begin; }
    qsizetype end() const { return m_position; }
    // Its first bytes, unfolded: enough for a property's name.
    QByteArrayView head() const { return QByteArrayView(m_head.data(), m_headSize); }
    // Continuation lines that begin like a component by themselves.
    int beginLikeContinuations() const { return m_beginLikeContinuations; }

    // The whole line, unfolded.
    QByteArray unfolded() const
    {
        QByteArray line;
        bool first = true;
        for (qsizetype at = m_begin; at < m_position;) {
            const PhysicalLine part = physicalLineAt(m_text, at);
            const qsizetype from = first ? part.begin : part.begin + 1;
            line.append(m_text.sliced(from, part.end - from));
            first = false;
            at = part.next;
        }
        return line;
    }

private:
    void appendToHead(qsizetype from, qsizetype to)
    {
        const qsizetype count = std::min<qsizetype>(to - from, qsizetype(m_head.size()) - m_headSize);
        if (count <= 0)
            return;
        std::copy_n(m_text.data() + from, count, m_head.data() + m_headSize);
        m_headSize += count;
    }

    QByteArrayView m_text;
    qsizetype m_position = 0;
    qsizetype m_begin = 0;
    std::array<char, 64> m_head{};
    qsizetype m_headSize = 0;
    int m_beginLikeContinuations = 0;
};

// A property's name: up to its parameters or value, without blanks, in upper case.
QByteArray nameOf(QByteArrayView line)
{
    qsizetype end = 0;
    while (end < line.size() && line[end] != ':' && line[end] != ';')
        ++end;
    return line.first(end).trimmed().toByteArray().toUpper();
}

// What follows the first colon that is not inside a quoted parameter value.
QByteArrayView rawValueOf(QByteArrayView line)
{
    bool quoted = false;
    for (qsizetype at = 0; at < line.size(); ++at) {
        if (line[at] == '"')
            quoted = !quoted;
        else if (line[at] == ':' && !quoted)
            return line.sliced(at + 1);
    }
    return {};
}

// A text value with its escapes undone, blanks around it dropped.
QString textValue(QByteArrayView raw)
{
    QByteArray text;
    text.reserve(raw.size());
    for (qsizetype at = 0; at < raw.size(); ++at) {
        if (raw[at] == '\\' && at + 1 < raw.size()) {
            const char escaped = raw[++at];
            text.append(escaped == 'n' || escaped == 'N' ? '\n' : escaped);
        } else {
            text.append(raw[at]);
        }
    }
    return QString::fromUtf8(text).trimmed();
}

QByteArray componentNameOf(QByteArrayView line)
{
    return rawValueOf(line).trimmed().toByteArray().toUpper();
}

bool isInterrupted()
{
    return QThread::currentThread()->isInterruptionRequested();
}

// An event or a zone definition being read: what later goes to the library as it stands.
struct Part {
    bool isEvent = true;
    qsizetype begin = 0;
    // The depth at which it opened, counting itself.
    qsizetype depth = 0;
    QString uid;
    QByteArray tzid;
    // The nesting the library may find inside it, counted widely.
    int nesting = 1;
    int deepestNesting = 1;
};

} // namespace

std::optional<CalendarOutline> CalendarOutline::read(QByteArrayView text, QString* why)
{
    const auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const QString tooDeep = QStringLiteral("its components nest deeper than %1 levels").arg(maximumNesting);
    CalendarOutline outline;
    QList<QByteArray> open;
    std::optional<Part> part;
    bool sawComponent = false;
    bool nameTaken = false;
    LogicalLines lines(text);
    for (qint64 count = 0; lines.next(); ++count) {
        if ((count & 4095) == 0 && isInterrupted())
            return fail(QStringLiteral("reading was stopped"));
        const QByteArrayView head = lines.head();
        const QByteArray name = nameOf(head);
        if (part) {
            part->nesting += (looksLikeBegin(head) ? 1 : 0) + lines.beginLikeContinuations();
            part->deepestNesting = std::max(part->deepestNesting, part->nesting);
            if (name == "END")
                part->nesting = std::max(0, part->nesting - 1);
            if (part->deepestNesting > maximumNesting)
                return fail(tooDeep);
        }
        if (name == "BEGIN") {
            sawComponent = true;
            if (open.size() >= maximumNesting)
                return fail(tooDeep);
            const QByteArray component = componentNameOf(head.size() < qsizetype(64) ? head : QByteArrayView(lines.unfolded()));
            const bool atTop = open.isEmpty() || (open.size() == 1 && open.first() == "VCALENDAR");
            open.append(component);
            if (!part && atTop && (component == "VEVENT" || component == "VTIMEZONE")) {
                part = Part();
                part->isEvent = component == "VEVENT";
                part->begin = lines.begin();
                part->depth = open.size();
            }
            continue;
        }
        if (name == "END") {
            if (open.isEmpty())
                continue;
            if (part && open.size() == part->depth) {
                const Span span{part->begin, lines.end() - part->begin};
                if (part->isEvent && !part->uid.isEmpty()) {
                    if (outline.events.size() >= maximumEvents)
                        return fail(QStringLiteral("it holds more than %1 events").arg(maximumEvents));
                    outline.events.append({part->uid, span});
                }
                else if (!part->isEvent && !part->tzid.isEmpty() && !outline.zones.contains(part->tzid))
                    outline.zones.insert(part->tzid, span);
                part.reset();
            }
            open.removeLast();
            continue;
        }
        if (part && open.size() == part->depth) {
            if (part->isEvent && name == "UID" && part->uid.isEmpty())
                part->uid = textValue(rawValueOf(lines.unfolded()));
            else if (!part->isEvent && name == "TZID" && part->tzid.isEmpty())
                part->tzid = rawValueOf(lines.unfolded()).trimmed().toByteArray();
        } else if (!part && !nameTaken && open.size() == 1 && open.first() == "VCALENDAR" && name == "X-WR-CALNAME") {
            outline.calendarName = textValue(rawValueOf(lines.unfolded()));
            nameTaken = !outline.calendarName.isEmpty();
        }
    }
    if (!sawComponent)
        return fail(QStringLiteral("no calendar data"));
    return outline;
}

} // namespace sources
