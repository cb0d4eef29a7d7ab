// Feeds arbitrary bytes to the reader of mail message files and of MIME messages.
#include "MacOS/collectors/mail/MailAddressList.h"
#include "MacOS/collectors/mail/MailMessage.h"
#include "MacOS/collectors/mail/MailParser.h"

#include <QByteArray>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&)
{
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qInstallMessageHandler(quiet);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QVariant metadata;
    const std::optional<QByteArray> framed = MailParser::parseEmailDataFromSpotlightData(bytes, &metadata);
    const QByteArray message = framed.value_or(bytes);
    MailParser::parsePlainTextOfEmail(message);

    // The same bytes in two pieces, as a reader that gets them in chunks would feed them.
    MailParser parser;
    if (parser.append(message.left(message.size() / 2)))
        parser.append(message.mid(message.size() / 2));
    if (const std::optional<MailParser::Headers> raw = parser.rawHeaders()) {
        for (const QString& value : *raw) {
            MailAddressList::parse(value, parser);
            parser.decodeEncodedWord(value.trimmed());
        }
    }
    parser.body();
    return 0;
}
