#include "StringFormat.h"

namespace foundation {
namespace {

struct Placeholder {
    int position = -1; // explicit "N$", counted from 0
    QString flags;
    std::optional<int> width;
    bool widthFromArgument = false;
    std::optional<int> precision;
    bool precisionFromArgument = false;
    QChar conversion;
};

class ArgumentCursor {
public:
    explicit ArgumentCursor(const QList<QVariant>& arguments) : m_arguments(arguments) {}

    QVariant take(int explicitPosition)
    {
        const int index = explicitPosition >= 0 ? explicitPosition : m_next++;
        return index < m_arguments.size() ? m_arguments.at(index) : QVariant();
    }

private:
    const QList<QVariant>& m_arguments;
    int m_next = 0;
};

bool isLengthModifier(QChar c)
{
    return c == QLatin1Char('h') || c == QLatin1Char('l') || c == QLatin1Char('q') || c == QLatin1Char('L')
        || c == QLatin1Char('z') || c == QLatin1Char('j') || c == QLatin1Char('t');
}

bool isFlag(QChar c)
{
    return c == QLatin1Char('-') || c == QLatin1Char('+') || c == QLatin1Char(' ') || c == QLatin1Char('#')
        || c == QLatin1Char('0') || c == QLatin1Char('\'');
}

int readNumber(const QString& text, qsizetype& i)
{
    int value = 0;
    while (i < text.size() && text.at(i).isDigit() && value < 100000)
        value = value * 10 + text.at(i++).digitValue();
    return value;
}

// Parses the placeholder that starts after a '%' at index i; leaves i after its conversion.
std::optional<Placeholder> parsePlaceholder(const QString& text, qsizetype& i)
{
    Placeholder p;
    qsizetype j = i;
    if (j < text.size() && text.at(j).isDigit() && text.at(j) != QLatin1Char('0')) {
        qsizetype k = j;
        const int n = readNumber(text, k);
        if (k < text.size() && text.at(k) == QLatin1Char('$')) {
            p.position = n - 1;
            j = k + 1;
        }
    }
    while (j < text.size() && isFlag(text.at(j))) {
        if (text.at(j) != QLatin1Char('\''))
            p.flags += text.at(j);
        ++j;
    }
    if (j < text.size() && text.at(j) == QLatin1Char('*')) {
        p.widthFromArgument = true;
        ++j;
    } else if (j < text.size() && text.at(j).isDigit()) {
        p.width = readNumber(text, j);
    }
    if (j < text.size() && text.at(j) == QLatin1Char('.')) {
        ++j;
        if (j < text.size() && text.at(j) == QLatin1Char('*')) {
            p.precisionFromArgument = true;
            ++j;
        } else {
            p.precision = readNumber(text, j);
        }
    }
    while (j < text.size() && isLengthModifier(text.at(j)))
        ++j;
    if (j >= text.size())
        return std::nullopt;
    p.conversion = text.at(j);
    i = j + 1;
    return p;
}

QString pad(const QString& text, const Placeholder& p)
{
    if (!p.width || text.size() >= *p.width)
        return text;
    const QString fill(*p.width - text.size(), QLatin1Char(' '));
    return p.flags.contains(QLatin1Char('-')) ? text + fill : fill + text;
}

QString numericSpec(const Placeholder& p, const char* length, char conversion)
{
    QString spec = QStringLiteral("%") + p.flags;
    if (p.width)
        spec += QString::number(*p.width);
    if (p.precision)
        spec += QLatin1Char('.') + QString::number(*p.precision);
    return spec + QLatin1String(length) + QLatin1Char(conversion);
}

qint64 toSigned(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QString)
        return v.toString().toLongLong();
    return v.toLongLong();
}

QString render(const Placeholder& p, const QVariant& argument)
{
    const char c = p.conversion.toLatin1();
    switch (c) {
    case '@': {
        QString text = describe(argument);
        if (p.precision)
            text.truncate(*p.precision);
        return pad(text, p);
    }
    case 's':
    case 'S': {
        QString text = argument.isValid() && !argument.isNull() ? argument.toString() : nullDescription();
        if (p.precision)
            text.truncate(*p.precision);
        return pad(text, p);
    }
    case 'c':
    case 'C':
        return pad(QString(QChar(char16_t(argument.toUInt()))), p);
    case 'd':
    case 'i':
        return QString::asprintf(qPrintable(numericSpec(p, "ll", 'd')), static_cast<long long>(toSigned(argument)));
    case 'u':
    case 'o':
    case 'x':
    case 'X':
        return QString::asprintf(qPrintable(numericSpec(p, "ll", c)), static_cast<unsigned long long>(argument.toULongLong()));
    case 'f':
    case 'F':
    case 'e':
    case 'E':
    case 'g':
    case 'G':
    case 'a':
    case 'A':
        return QString::asprintf(qPrintable(numericSpec(p, "", c)), argument.toDouble());
    case 'p':
        return pad(QStringLiteral("0x") + QString::number(argument.toULongLong(), 16), p);
    default:
        return {};
    }
}

} // namespace

QString formatString(const QString& format, const QList<QVariant>& arguments)
{
    QString result;
    result.reserve(format.size() + 16 * arguments.size());
    ArgumentCursor cursor(arguments);

    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%')) {
            result += c;
            ++i;
            continue;
        }
        if (i + 1 < format.size() && format.at(i + 1) == QLatin1Char('%')) {
            result += QLatin1Char('%');
            i += 2;
            continue;
        }
        const qsizetype start = i;
        ++i;
        std::optional<Placeholder> placeholder = parsePlaceholder(format, i);
        if (!placeholder) {
            result += format.mid(start);
            break;
        }
        if (placeholder->widthFromArgument) {
            const int width = int(cursor.take(-1).toLongLong());
            placeholder->width = qAbs(width);
            if (width < 0)
                placeholder->flags += QLatin1Char('-');
        }
        if (placeholder->precisionFromArgument)
            placeholder->precision = qMax(0, int(cursor.take(-1).toLongLong()));

        static const QString known = QStringLiteral("@sScCdiuoxXfFeEgGaAp");
        if (!known.contains(placeholder->conversion)) {
            result += format.mid(start, i - start);
            continue;
        }
        result += render(*placeholder, cursor.take(placeholder->position));
    }
    return result;
}

} // namespace foundation
