#include "RtfTokenizer.h"

#include <limits>

namespace appkit::rtf {
namespace {

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isLineBreak(char c)
{
    return c == '\n' || c == '\r';
}

} // namespace

Tokenizer::Tokenizer(QByteArrayView data)
    : m_data(data)
{
}

Token Tokenizer::next()
{
    while (m_position < m_data.size() && isLineBreak(m_data[m_position]))
        ++m_position;
    const qsizetype start = m_position;
    if (start >= m_data.size())
        return {Token::Kind::End, {}, {}, false, 0, 0, start};
    switch (m_data[start]) {
    case '{':
        ++m_position;
        return {Token::Kind::GroupStart, {}, {}, false, 0, 0, start};
    case '}':
        ++m_position;
        return {Token::Kind::GroupEnd, {}, {}, false, 0, 0, start};
    case '\\':
        return controlSequence(start);
    default:
        return text(start);
    }
}

Token Tokenizer::controlSequence(qsizetype start)
{
    m_position = start + 1;
    if (m_position >= m_data.size())
        return fail(start, QStringLiteral("the data end inside a control word"));
    const char c = m_data[m_position];
    if (isLetter(c))
        return controlWord(start);
    ++m_position;
    if (c != '\'')
        return {Token::Kind::ControlSymbol, {}, {}, false, 0, c, start};
    if (m_position + 2 > m_data.size())
        return fail(start, QStringLiteral("the data end inside a hexadecimal escape"));
    const int high = hexValue(m_data[m_position]);
    const int low = hexValue(m_data[m_position + 1]);
    if (high < 0 || low < 0)
        return {Token::Kind::ControlSymbol, {}, {}, false, 0, c, start}; // a broken escape stands for nothing
    m_position += 2;
    return {Token::Kind::HexByte, {}, {}, false, 0, char(high * 16 + low), start};
}

Token Tokenizer::controlWord(qsizetype start)
{
    const qsizetype nameStart = m_position;
    while (m_position < m_data.size() && isLetter(m_data[m_position])) {
        if (m_position - nameStart == MaximumWordLength)
            return fail(start, QStringLiteral("a control word is longer than %1 letters").arg(MaximumWordLength));
        ++m_position;
    }
    Token token{Token::Kind::ControlWord, m_data.sliced(nameStart, m_position - nameStart), {}, false, 0, 0, start};

    const bool negative = m_position + 1 < m_data.size() && m_data[m_position] == '-' && isDigit(m_data[m_position + 1]);
    if (negative)
        ++m_position;
    if (m_position < m_data.size() && isDigit(m_data[m_position])) {
        qint64 value = 0;
        while (m_position < m_data.size() && isDigit(m_data[m_position])) {
            value = value * 10 + (m_data[m_position] - '0');
            if (value > qint64(std::numeric_limits<int>::max()) + 1)
                return fail(start, QStringLiteral("a number is out of range"));
            ++m_position;
        }
        if (negative)
            value = -value;
        if (value > std::numeric_limits<int>::max())
            return fail(start, QStringLiteral("a number is out of range"));
        token.hasParameter = true;
        token.parameter = int(value);
    }
    if (m_position < m_data.size() && m_data[m_position] == ' ')
        ++m_position; // the space only ends the word

    if (token.name == "bin" && token.hasParameter && token.parameter > 0) {
        if (token.parameter > m_data.size() - m_position)
            return fail(start, QStringLiteral("the data end inside binary data"));
        token.kind = Token::Kind::BinaryData;
        token.bytes = m_data.sliced(m_position, token.parameter);
        m_position += token.parameter;
    }
    return token;
}

Token Tokenizer::text(qsizetype start)
{
    while (m_position < m_data.size()) {
        const char c = m_data[m_position];
        if (c == '{' || c == '}' || c == '\\' || isLineBreak(c))
            break;
        ++m_position;
    }
    return {Token::Kind::Text, {}, m_data.sliced(start, m_position - start), false, 0, 0, start};
}

Token Tokenizer::fail(qsizetype offset, const QString& why)
{
    m_error = QStringLiteral("%1 at byte %2").arg(why).arg(offset);
    m_position = m_data.size();
    return {Token::Kind::Error, {}, {}, false, 0, 0, offset};
}

} // namespace appkit::rtf
