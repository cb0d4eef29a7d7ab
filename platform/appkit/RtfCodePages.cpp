#include "RtfCodePages.h"

#include <QByteArray>

#include <array>
#include <cerrno>
#include <iconv.h>

namespace appkit::rtf {
namespace {

// Windows Latin 1 from 0x80 to 0x9f; the rest of its upper half is Latin 1.
constexpr std::array<char16_t, 32> windowsLatin1Upper = {
    0x20ac, 0xfffd, 0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021, 0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0xfffd, 0x017d, 0xfffd,
    0xfffd, 0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014, 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0xfffd, 0x017e, 0x0178,
};

QString decodeWindowsLatin1(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char byte : bytes) {
        const uchar value = uchar(byte);
        if (value >= 0x80 && value < 0xa0)
            text.append(QChar(windowsLatin1Upper[value - 0x80]));
        else
            text.append(QChar(value));
    }
    return text;
}

QByteArray converterName(int codePage)
{
    switch (codePage) {
    case 10000:
        return "MACINTOSH";
    case 10007:
        return "MAC-CYRILLIC";
    case 10029:
        return "MAC-CENTRALEUROPE";
    case 10079:
        return "MAC-IS";
    case 20127:
        return "ASCII";
    case 65001:
        return "UTF-8";
    default:
        break;
    }
    if (codePage >= 28591 && codePage <= 28599)
        return "ISO-8859-" + QByteArray::number(codePage - 28590);
    return "CP" + QByteArray::number(codePage);
}

iconv_t handle(void* converter)
{
    return static_cast<iconv_t>(converter);
}

} // namespace

CodePageDecoder::CodePageDecoder(int codePage)
{
    if (codePage == WindowsLatin1CodePage || codePage <= 0)
        return; // our own table is quicker than any converter
    const iconv_t converter = iconv_open("UTF-8", converterName(codePage).constData());
    if (converter != iconv_t(-1))
        m_converter = converter;
}

CodePageDecoder::~CodePageDecoder()
{
    if (m_converter)
        iconv_close(handle(m_converter));
}

QString CodePageDecoder::decode(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return {};
    return m_converter ? decodeNatively(bytes) : decodeWindowsLatin1(bytes);
}

QString CodePageDecoder::decodeNatively(QByteArrayView bytes)
{
    QString text;
    QByteArray output(bytes.size() * 4 + 16, Qt::Uninitialized);
    // Converts what it can into the text; the input null asks for what the converter holds back
    // (those that compose accents keep the last character until they know what follows).
    const auto convert = [&](char** in, size_t* inLeft) {
        char* out = output.data();
        size_t outLeft = size_t(output.size());
        const bool complete = iconv(handle(m_converter), in, inLeft, &out, &outLeft) != size_t(-1);
        const int reason = errno;
        text += QString::fromUtf8(output.constData(), out - output.constData());
        return complete ? 0 : reason;
    };

    iconv(handle(m_converter), nullptr, nullptr, nullptr, nullptr);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = size_t(bytes.size());
    while (inLeft > 0) {
        const int reason = convert(&in, &inLeft);
        if (reason == 0)
            break;
        if (reason == E2BIG)
            continue;
        // An undefined byte, or a character cut off at the end: mark it and go on after it.
        convert(nullptr, nullptr);
        text += QChar(QChar::ReplacementCharacter);
        ++in;
        --inLeft;
    }
    convert(nullptr, nullptr);
    return text;
}

CodePageDecoder& CodePageDecoders::decoder(int codePage)
{
    std::unique_ptr<CodePageDecoder>& decoder = m_decoders[codePage];
    if (!decoder)
        decoder = std::make_unique<CodePageDecoder>(codePage);
    return *decoder;
}

int codePageOfCharacterSet(int characterSet)
{
    switch (characterSet) {
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0; // ANSI, default, symbol and the rest follow the document
    }
}

} // namespace appkit::rtf
