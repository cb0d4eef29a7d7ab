#include "StorePasswordVerifier.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <sodium.h>

namespace StorePasswordVerifier {

namespace {

// The password's UTF-8 bytes, wiped when they go.
class SecretBytes {
public:
    explicit SecretBytes(const QString& text) : m_bytes(text.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(m_bytes.data(), size_t(m_bytes.size())); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }
    QByteArray& bytes() { return m_bytes; }

private:
    QByteArray m_bytes;
};

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

const QRegularExpression& olderForm()
{
    static const QRegularExpression expression(QStringLiteral("^[0-9A-Fa-f]{32}$"));
    return expression;
}

bool matchesOlderForm(const QString& password, const QString& verifier)
{
    SecretBytes bytes(password);
    QByteArray digest = QCryptographicHash::hash(bytes.bytes(), QCryptographicHash::Md5).toHex().toUpper();
    const QByteArray stored = verifier.toLatin1().toUpper();
    const bool equal = digest.size() == stored.size() && sodium_memcmp(digest.constData(), stored.constData(), size_t(stored.size())) == 0;
    sodium_memzero(digest.data(), size_t(digest.size()));
    return equal;
}

bool matchesCurrentForm(const QString& password, const QString& verifier)
{
    if (!sodiumReady())
        return false;
    const QByteArray stored = verifier.toLatin1();
    if (stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    SecretBytes bytes(password);
    return crypto_pwhash_str_verify(stored.constData(), bytes.data(), bytes.size()) == 0;
}

} // namespace

Form formOf(const QString& verifier)
{
    if (verifier.startsWith(QLatin1String(crypto_pwhash_STRPREFIX)))
        return Form::Current;
    if (olderForm().match(verifier).hasMatch())
        return Form::Older;
    return Form::Unknown;
}

QString make(const QString& password)
{
    if (!sodiumReady())
        return {};
    SecretBytes bytes(password);
    char verifier[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str(verifier, bytes.data(), bytes.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
        return {};
    return QString::fromLatin1(verifier);
}

bool matches(const QString& password, const QString& verifier)
{
    switch (formOf(verifier)) {
    case Form::Current:
        return matchesCurrentForm(password, verifier);
    case Form::Older:
        return matchesOlderForm(password, verifier);
    case Form::Unknown:
        break;
    }
    return false;
}

bool needsRenewal(const QString& verifier)
{
    switch (formOf(verifier)) {
    case Form::Current: {
        if (!sodiumReady())
            return false;
        const QByteArray stored = verifier.toLatin1();
        return crypto_pwhash_str_needs_rehash(stored.constData(), crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0;
    }
    case Form::Older:
        return true;
    case Form::Unknown:
        break;
    }
    return false;
}

} // namespace StorePasswordVerifier
