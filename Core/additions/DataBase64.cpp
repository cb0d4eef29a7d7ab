#include "DataBase64.h"

#include <array>

namespace DataBase64 {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr char pad = '=';

int sextetOf(char16_t character)
{
    if (character >= u'A' && character <= u'Z')
        return character - u'A';
    if (character >= u'a' && character <= u'z')
        return character - u'a' + 26;
    if (character >= u'0' && character <= u'9')
        return character - u'0' + 52;
    if (character == u'+')
        return 62;
    if (character == u'/')
        return 63;
    return -1;
}

} // namespace

QByteArray dataWithBase64EncodedString(const QString& text)
{
    QByteArray data;
    data.reserve(text.size() * 3 / 4);
    std::array<int, 4> group{};
    int filled = 0;
    for (const QChar character : text) {
        if (character.unicode() == pad) {
            if (filled == 1 || filled == 2) {
                data.append(char((group[0] << 2) | (group[1] >> 4)));
            } else if (filled == 3) {
                data.append(char((group[0] << 2) | (group[1] >> 4)));
                data.append(char(((group[1] & 0x0f) << 4) | (group[2] >> 2)));
            }
            return data;
        }
        const int sextet = sextetOf(character.unicode());
        if (sextet < 0)
            continue;
        group[size_t(filled++)] = sextet;
        if (filled == 4) {
            data.append(char((group[0] << 2) | (group[1] >> 4)));
            data.append(char(((group[1] & 0x0f) << 4) | (group[2] >> 2)));
            data.append(char(((group[2] & 0x03) << 6) | group[3]));
            group = {};
            filled = 0;
        }
    }
    return data;
}

QString base64EncodingWithLineLength(const QByteArray& data, int lineLength)
{
    QString text;
    text.reserve((data.size() + 2) / 3 * 4 + (lineLength > 0 ? data.size() / lineLength + 1 : 0));
    int onLine = 0;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
    for (qsizetype at = 0; at < data.size(); at += 3) {
        const qsizetype remaining = data.size() - at;
        const unsigned first = bytes[at];
        const unsigned second = remaining > 1 ? bytes[at + 1] : 0;
        const unsigned third = remaining > 2 ? bytes[at + 2] : 0;
        text.append(QLatin1Char(alphabet[first >> 2]));
        text.append(QLatin1Char(alphabet[((first & 0x03) << 4) | (second >> 4)]));
        text.append(remaining > 1 ? QLatin1Char(alphabet[((second & 0x0f) << 2) | (third >> 6)]) : QLatin1Char(pad));
        text.append(remaining > 2 ? QLatin1Char(alphabet[third & 0x3f]) : QLatin1Char(pad));
        onLine += 4;
        if (lineLength > 0 && onLine >= lineLength) {
            text.append(QLatin1Char('\n'));
            onLine = 0;
        }
    }
    return text;
}

QString base64Encoding(const QByteArray& data)
{
    return base64EncodingWithLineLength(data, 0);
}

} // namespace DataBase64
