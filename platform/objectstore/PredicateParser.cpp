#include "Predicate.h"

#include "platform/foundation/Exception.h"

#include <QDateTime>

namespace store {
namespace {

struct ParseError {
    QString reason;
    qsizetype position = 0;
};

struct Token {
    enum class Type { End, Identifier, Keyword, String, Number, Symbol, Value, KeyPathArgument };
    Type type = Type::End;
    QString text;     // identifier, upper-cased keyword, symbol, string contents
    QVariant value;   // numbers and substituted arguments
    qsizetype position = 0;
};

// Splits the text into tokens, putting the format arguments in place as it goes.
class Tokenizer {
public:
    Tokenizer(const QString& text, const QVariantList& arguments)
        : m_text(text)
        , m_arguments(arguments)
    {
    }

    QList<Token> tokenize()
    {
        QList<Token> tokens;
        while (true) {
            skipSpace();
            if (m_pos >= m_text.size())
                break;
            tokens.append(next());
        }
        Token end;
        end.position = m_text.size();
        tokens.append(end);
        return tokens;
    }

private:
    [[noreturn]] void fail(const QString& reason) const { throw ParseError{reason, m_pos}; }

    QChar peek(qsizetype offset = 0) const
    {
        const qsizetype at = m_pos + offset;
        return at < m_text.size() ? m_text.at(at) : QChar();
    }

    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    static bool isIdentifierStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
    static bool isIdentifierPart(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); }

    Token next()
    {
        Token token;
        token.position = m_pos;
        const QChar c = peek();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            token.type = Token::Type::String;
            token.text = readString(c);
        } else if (c.isDigit() || (c == QLatin1Char('-') && peek(1).isDigit()) || (c == QLatin1Char('.') && peek(1).isDigit())) {
            token.type = Token::Type::Number;
            token.value = readNumber();
        } else if (c == QLatin1Char('%')) {
            readArgument(token);
        } else if (c == QLatin1Char('#') && isIdentifierStart(peek(1))) {
            ++m_pos;
            token.type = Token::Type::Identifier;
            token.text = readIdentifier();
        } else if (isIdentifierStart(c)) {
            const QString word = readIdentifier();
            const QString upper = word.toUpper();
            token.type = predicates::isReservedWord(upper) ? Token::Type::Keyword : Token::Type::Identifier;
            token.text = token.type == Token::Type::Keyword ? upper : word;
        } else {
            token.type = Token::Type::Symbol;
            token.text = readSymbol();
        }
        return token;
    }

    QString readIdentifier()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isIdentifierPart(m_text.at(m_pos)))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    QString readString(QChar quote)
    {
        ++m_pos;
        QString result;
        while (true) {
            if (m_pos >= m_text.size())
                fail(QStringLiteral("unterminated string"));
            const QChar c = m_text.at(m_pos++);
            if (c == quote)
                return result;
            if (c != QLatin1Char('\\')) {
                result += c;
                continue;
            }
            if (m_pos >= m_text.size())
                fail(QStringLiteral("unterminated escape"));
            const QChar escaped = m_text.at(m_pos++);
            switch (escaped.unicode()) {
            case 'n': result += QLatin1Char('\n'); break;
            case 'r': result += QLatin1Char('\r'); break;
            case 't': result += QLatin1Char('\t'); break;
            case 'u': {
                bool ok = false;
                const uint code = m_text.mid(m_pos, 4).toUInt(&ok, 16);
                if (!ok || m_pos + 4 > m_text.size())
                    fail(QStringLiteral("bad unicode escape"));
                m_pos += 4;
                result += QChar(char16_t(code));
                break;
            }
            default: result += escaped;
            }
        }
    }

    QVariant readNumber()
    {
        const qsizetype start = m_pos;
        if (peek() == QLatin1Char('-'))
            ++m_pos;
        bool fractional = false;
        while (peek().isDigit() || peek() == QLatin1Char('.')) {
            fractional = fractional || peek() == QLatin1Char('.');
            ++m_pos;
        }
        if (peek() == QLatin1Char('e') || peek() == QLatin1Char('E')) {
            fractional = true;
            ++m_pos;
            if (peek() == QLatin1Char('+') || peek() == QLatin1Char('-'))
                ++m_pos;
            while (peek().isDigit())
                ++m_pos;
        }
        const QString text = m_text.mid(start, m_pos - start);
        bool ok = false;
        if (!fractional) {
            const qlonglong integer = text.toLongLong(&ok);
            if (ok)
                return QVariant(integer);
        }
        const double real = text.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("bad number '%1'").arg(text));
        return QVariant(real);
    }

    QVariant takeArgument()
    {
        if (m_argument >= m_arguments.size())
            fail(QStringLiteral("not enough arguments for the format"));
        return m_arguments.at(m_argument++);
    }

    void readArgument(Token& token)
    {
        ++m_pos;
        while (peek() == QLatin1Char('l') || peek() == QLatin1Char('h') || peek() == QLatin1Char('q') || peek() == QLatin1Char('z'))
            ++m_pos;
        const QChar conversion = peek();
        ++m_pos;
        switch (conversion.unicode()) {
        case '@':
            token.type = Token::Type::Value;
            token.value = takeArgument();
            break;
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'c':
            token.type = Token::Type::Value;
            token.value = QVariant(takeArgument().toLongLong());
            break;
        case 'f':
        case 'e':
        case 'g':
            token.type = Token::Type::Value;
            token.value = QVariant(takeArgument().toDouble());
            break;
        case 's':
            token.type = Token::Type::Value;
            token.value = QVariant(takeArgument().toString());
            break;
        case 'K':
            token.type = Token::Type::KeyPathArgument;
            token.text = takeArgument().toString();
            if (token.text.isEmpty())
                fail(QStringLiteral("empty key path argument"));
            break;
        default:
            fail(QStringLiteral("unknown format specifier"));
        }
    }

    QString readSymbol()
    {
        static const QStringList twoCharacter{QStringLiteral("=="), QStringLiteral("!="), QStringLiteral("<>"), QStringLiteral("<="),
                                              QStringLiteral("=<"), QStringLiteral(">="), QStringLiteral("=>"), QStringLiteral("&&"),
                                              QStringLiteral("||")};
        const QString two = m_text.mid(m_pos, 2);
        if (twoCharacter.contains(two)) {
            m_pos += 2;
            return two;
        }
        const QChar c = peek();
        static const QString single = QStringLiteral("()[]{},.=<>!");
        if (!single.contains(c))
            fail(QStringLiteral("unexpected character '%1'").arg(c));
        ++m_pos;
        return QString(c);
    }

    const QString& m_text;
    const QVariantList& m_arguments;
    qsizetype m_pos = 0;
    qsizetype m_argument = 0;
};

// Recursive descent over the tokens: OR over AND over NOT over comparisons and groups.
class Parser {
public:
    explicit Parser(QList<Token> tokens) : m_tokens(std::move(tokens)) {}

    Predicate parse()
    {
        Predicate predicate = parseOr();
        if (current().type != Token::Type::End)
            fail(QStringLiteral("unexpected text after the predicate"));
        return predicate;
    }

private:
    [[noreturn]] void fail(const QString& reason) const { throw ParseError{reason, current().position}; }

    const Token& current() const { return m_tokens.at(m_index); }
    void advance()
    {
        if (m_index + 1 < m_tokens.size())
            ++m_index;
    }

    bool isKeyword(const char* word) const { return current().type == Token::Type::Keyword && current().text == QLatin1String(word); }
    bool isSymbol(const char* symbol) const { return current().type == Token::Type::Symbol && current().text == QLatin1String(symbol); }

    void expectSymbol(const char* symbol)
    {
        if (!isSymbol(symbol))
            fail(QStringLiteral("expected '%1'").arg(QLatin1String(symbol)));
        advance();
    }

    Predicate parseOr()
    {
        QList<Predicate> parts{parseAnd()};
        while (isKeyword("OR") || isSymbol("||")) {
            advance();
            parts.append(parseAnd());
        }
        return parts.size() == 1 ? parts.first() : Predicate::disjunction(parts);
    }

    Predicate parseAnd()
    {
        QList<Predicate> parts{parseNot()};
        while (isKeyword("AND") || isSymbol("&&")) {
            advance();
            parts.append(parseNot());
        }
        return parts.size() == 1 ? parts.first() : Predicate::conjunction(parts);
    }

    // A printed negation takes two levels of text: "NOT (...)".
    static constexpr int MaximumTextNestingDepth = 2 * Predicate::MaximumNestingDepth;

    // Counts one level of nesting while it lives: text nested deeper than any predicate may be
    // printed is refused before the descent runs out of stack. The predicates themselves refuse
    // to nest deeper than they may.
    class Level {
    public:
        explicit Level(Parser& parser) : m_parser(parser)
        {
            if (++m_parser.m_depth > MaximumTextNestingDepth)
                m_parser.fail(QStringLiteral("the text nests deeper than %1 levels").arg(MaximumTextNestingDepth));
        }
        ~Level() { --m_parser.m_depth; }
        Level(const Level&) = delete;
        Level& operator=(const Level&) = delete;

    private:
        Parser& m_parser;
    };

    Predicate parseNot()
    {
        if (isKeyword("NOT") || isSymbol("!")) {
            const Level level(*this);
            advance();
            return Predicate::negation(parseNot());
        }
        return parsePrimary();
    }

    Predicate parsePrimary()
    {
        if (isSymbol("(")) {
            const Level level(*this);
            advance();
            Predicate inner = parseOr();
            expectSymbol(")");
            return inner;
        }
        if (isKeyword("TRUEPREDICATE")) {
            advance();
            return Predicate::truePredicate();
        }
        if (isKeyword("FALSEPREDICATE")) {
            advance();
            return Predicate::falsePredicate();
        }
        return parseComparison();
    }

    Predicate parseComparison()
    {
        ComparisonModifier modifier = ComparisonModifier::Direct;
        bool negated = false;
        if (isKeyword("ANY") || isKeyword("SOME")) {
            modifier = ComparisonModifier::Any;
            advance();
        } else if (isKeyword("ALL")) {
            modifier = ComparisonModifier::All;
            advance();
        } else if (isKeyword("NONE")) {
            modifier = ComparisonModifier::Any;
            negated = true;
            advance();
        }
        const Expression left = parseExpression();
        const ComparisonOperator op = parseOperator();
        const int options = parseOptions();
        const Expression right = parseExpression();
        const Predicate comparison = Predicate::comparison(left, right, op, modifier, options);
        return negated ? Predicate::negation(comparison) : comparison;
    }

    ComparisonOperator parseOperator()
    {
        static const QHash<QString, ComparisonOperator> symbols{
            {QStringLiteral("="), ComparisonOperator::EqualTo},
            {QStringLiteral("=="), ComparisonOperator::EqualTo},
            {QStringLiteral("!="), ComparisonOperator::NotEqualTo},
            {QStringLiteral("<>"), ComparisonOperator::NotEqualTo},
            {QStringLiteral("<"), ComparisonOperator::LessThan},
            {QStringLiteral("<="), ComparisonOperator::LessThanOrEqualTo},
            {QStringLiteral("=<"), ComparisonOperator::LessThanOrEqualTo},
            {QStringLiteral(">"), ComparisonOperator::GreaterThan},
            {QStringLiteral(">="), ComparisonOperator::GreaterThanOrEqualTo},
            {QStringLiteral("=>"), ComparisonOperator::GreaterThanOrEqualTo}};
        static const QHash<QString, ComparisonOperator> words{
            {QStringLiteral("CONTAINS"), ComparisonOperator::Contains}, {QStringLiteral("BEGINSWITH"), ComparisonOperator::BeginsWith},
            {QStringLiteral("ENDSWITH"), ComparisonOperator::EndsWith}, {QStringLiteral("LIKE"), ComparisonOperator::Like},
            {QStringLiteral("MATCHES"), ComparisonOperator::Matches},   {QStringLiteral("IN"), ComparisonOperator::In},
            {QStringLiteral("BETWEEN"), ComparisonOperator::Between}};
        const Token& token = current();
        const auto& table = token.type == Token::Type::Symbol ? symbols : words;
        if (token.type != Token::Type::Symbol && token.type != Token::Type::Keyword)
            fail(QStringLiteral("expected an operator"));
        const auto it = table.constFind(token.text);
        if (it == table.cend())
            fail(QStringLiteral("expected an operator"));
        advance();
        return *it;
    }

    int parseOptions()
    {
        if (!isSymbol("["))
            return 0;
        advance();
        if (current().type != Token::Type::Identifier)
            fail(QStringLiteral("expected comparison options"));
        int options = 0;
        for (const QChar flag : current().text) {
            if (flag == QLatin1Char('c'))
                options |= ComparisonOption::CaseInsensitive;
            else if (flag == QLatin1Char('d'))
                options |= ComparisonOption::DiacriticInsensitive;
            else if (flag != QLatin1Char('n'))
                fail(QStringLiteral("unknown comparison option '%1'").arg(flag));
        }
        advance();
        expectSymbol("]");
        return options;
    }

    Expression parseExpression()
    {
        const Token token = current();
        switch (token.type) {
        case Token::Type::String:
            advance();
            return Expression::constant(QVariant(token.text));
        case Token::Type::Number:
        case Token::Type::Value:
            advance();
            return Expression::constant(token.value);
        case Token::Type::KeyPathArgument:
            advance();
            return Expression::keyPath(token.text);
        case Token::Type::Identifier:
            return Expression::keyPath(parseKeyPath());
        case Token::Type::Keyword:
            return parseKeywordExpression();
        case Token::Type::Symbol:
            if (token.text == QLatin1String("{"))
                return parseCollection();
            break;
        case Token::Type::End:
            break;
        }
        fail(QStringLiteral("expected an expression"));
    }

    QString parseKeyPath()
    {
        QStringList components{current().text};
        advance();
        while (isSymbol(".")) {
            advance();
            if (current().type != Token::Type::Identifier)
                fail(QStringLiteral("expected a key after '.'"));
            components.append(current().text);
            advance();
        }
        return components.join(QLatin1Char('.'));
    }

    Expression parseKeywordExpression()
    {
        const QString word = current().text;
        if (word == QLatin1String("SELF")) {
            advance();
            if (!isSymbol("."))
                return Expression::self();
            advance();
            if (current().type != Token::Type::Identifier)
                fail(QStringLiteral("expected a key after 'SELF.'"));
            return Expression::keyPath(parseKeyPath());
        }
        if (word == QLatin1String("YES") || word == QLatin1String("TRUE")) {
            advance();
            return Expression::constant(QVariant(true));
        }
        if (word == QLatin1String("NO") || word == QLatin1String("FALSE")) {
            advance();
            return Expression::constant(QVariant(false));
        }
        if (word == QLatin1String("NULL") || word == QLatin1String("NIL")) {
            advance();
            return Expression::constant(QVariant());
        }
        if (word == QLatin1String("CAST"))
            return parseCast();
        fail(QStringLiteral("unexpected keyword %1").arg(word));
    }

    Expression parseCast()
    {
        const Level level(*this);
        advance();
        expectSymbol("(");
        const Expression value = parseExpression();
        expectSymbol(",");
        if (current().type != Token::Type::String)
            fail(QStringLiteral("expected a type name"));
        const QString type = current().text;
        advance();
        expectSymbol(")");
        const QVariant constant = value.constantValue();
        if (type != QLatin1String("NSDate") || value.kind() != Expression::Kind::Constant || !predicates::isNumber(constant))
            fail(QStringLiteral("unsupported cast"));
        const qint64 msecs = qRound64(constant.toDouble() * 1000.0) + predicates::referenceDateMsecsSinceEpoch;
        return Expression::constant(QVariant(QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC)));
    }

    Expression parseCollection()
    {
        const Level level(*this);
        advance();
        QVariantList elements;
        if (!isSymbol("}")) {
            while (true) {
                const Expression element = parseExpression();
                if (element.kind() != Expression::Kind::Constant)
                    fail(QStringLiteral("collections hold constants only"));
                elements.append(element.constantValue());
                if (!isSymbol(","))
                    break;
                advance();
            }
        }
        expectSymbol("}");
        return Expression::constant(QVariant(elements));
    }

    QList<Token> m_tokens;
    qsizetype m_index = 0;
    int m_depth = 0;
};

} // namespace

std::optional<Predicate> Predicate::tryParse(const QString& format, const QVariantList& arguments, QString* errorText)
{
    if (format.trimmed().isEmpty())
        return Predicate();
    try {
        return Parser(Tokenizer(format, arguments).tokenize()).parse();
    } catch (const ParseError& error) {
        if (errorText)
            *errorText = QStringLiteral("Unable to parse the format string \"%1\": %2 at position %3").arg(format, error.reason).arg(error.position);
        return std::nullopt;
    } catch (const foundation::Exception& refused) {
        // A predicate the text asks for that cannot be made.
        if (errorText)
            *errorText = QStringLiteral("Unable to parse the format string \"%1\": %2").arg(format, refused.reason());
        return std::nullopt;
    }
}

Predicate Predicate::parse(const QString& format, const QVariantList& arguments)
{
    QString reason;
    std::optional<Predicate> predicate = tryParse(format, arguments, &reason);
    if (!predicate)
        throw foundation::Exception(QStringLiteral("NSInvalidArgumentException"), reason);
    return *predicate;
}

} // namespace store
