#pragma once

#include <QByteArrayView>
#include <QString>

namespace appkit::rtf {

struct Token {
    enum class Kind {
        GroupStart,
        GroupEnd,
        ControlWord,   // name, and a parameter when hasParameter
        ControlSymbol, // one character after a backslash, in symbol
        Text,          // a run of plain bytes, in bytes
        HexByte,       // \'hh, in symbol
        BinaryData,    // the bytes of \binN, in bytes
        End,
        Error,
    };

    Kind kind = Kind::End;
    QByteArrayView name;
    QByteArrayView bytes;
    bool hasParameter = false;
    int parameter = 0;
    char symbol = 0;
    qsizetype offset = 0;
};

// Splits rich text into groups, control words, control symbols and text. Line breaks in the
// source carry no meaning and are dropped. Control words longer than rich text allows and
// parameters beyond 32 bits are errors, as is data that ends inside an escape or binary data.
class Tokenizer {
public:
    // Rich text caps control words at 32 letters.
    static constexpr int MaximumWordLength = 32;

    explicit Tokenizer(QByteArrayView data);

    Token next();
    // Why the last token was an error.
    QString errorText() const { return m_error; }
    qsizetype offset() const { return m_position; }

private:
    Token controlSequence(qsizetype start);
    Token controlWord(qsizetype start);
    Token text(qsizetype start);
    Token fail(qsizetype offset, const QString& why);

    QByteArrayView m_data;
    qsizetype m_position = 0;
    QString m_error;
};

} // namespace appkit::rtf
