// Feeds arbitrary bytes to the reader of address-book cards, decoded as the address book
// decodes its files. Besides crashes and sanitizer findings it checks what the reader promises:
// no card without its end, no empty e-mail address, every value trimmed.
#include "FuzzPromise.h"

#include "platform/sources/VCard.h"

#include <QByteArray>
#include <QStringDecoder>

#include <cstdint>

namespace {

bool trimmed(const QString& text)
{
    return text == text.trimmed();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(bytes);
    const QList<sources::VCard> cards = sources::VCardReader::read(text);
    fuzz::require(cards.size() <= text.count(QLatin1String("END"), Qt::CaseInsensitive), "a card for every end");
    for (const sources::VCard& card : cards) {
        fuzz::require(trimmed(card.uid) && trimmed(card.formattedName) && trimmed(card.lastName) && trimmed(card.firstName), "trimmed names");
        for (const QString& email : card.emails)
            fuzz::require(!email.isEmpty() && trimmed(email), "no empty e-mail address");
        for (const QVariantMap& address : card.addresses) {
            for (const QVariant& part : address)
                fuzz::require(!part.toString().isEmpty(), "no empty address part");
        }
    }
    return 0;
}
