#include "Error.h"

#include <QSharedData>
#include <QVariant>

namespace foundation {

struct Error::Data : QSharedData {
    QString domain;
    qint64 code = 0;
    QVariantMap userInfo;
};

Error::Error() = default;

Error::Error(QString domain, qint64 code, QVariantMap userInfo)
    : d(new Data)
{
    d->domain = std::move(domain);
    d->code = code;
    d->userInfo = std::move(userInfo);
}

Error::Error(const Error&) = default;
Error::Error(Error&&) noexcept = default;
Error& Error::operator=(const Error&) = default;
Error& Error::operator=(Error&&) noexcept = default;
Error::~Error() = default;

bool Error::isNull() const { return !d; }

QString Error::domain() const { return d ? d->domain : QString(); }

qint64 Error::code() const { return d ? d->code : 0; }

const QVariantMap& Error::userInfo() const
{
    static const QVariantMap empty;
    return d ? d->userInfo : empty;
}

QString Error::localizedDescription() const
{
    const QString text = userInfo().value(ErrorKey::LocalizedDescription).toString();
    if (!text.isEmpty())
        return text;
    return QStringLiteral("The operation couldn\u2019t be completed. (%1 error %2.)").arg(domain()).arg(code());
}

QString Error::localizedFailureReason() const
{
    return userInfo().value(ErrorKey::LocalizedFailureReason).toString();
}

QString Error::localizedRecoverySuggestion() const
{
    return userInfo().value(ErrorKey::LocalizedRecoverySuggestion).toString();
}

QList<Error> Error::errorsForKey(const QString& key) const
{
    QList<Error> errors;
    const QVariant value = userInfo().value(key);
    if (value.metaType() == QMetaType::fromType<QList<Error>>())
        return value.value<QList<Error>>();
    if (value.metaType() == QMetaType::fromType<Error>()) {
        errors.append(value.value<Error>());
        return errors;
    }
    const QVariantList list = value.toList();
    for (const QVariant& item : list) {
        if (item.metaType() == QMetaType::fromType<Error>())
            errors.append(item.value<Error>());
    }
    return errors;
}

Error Error::errorForKey(const QString& key) const
{
    const QVariant value = userInfo().value(key);
    if (value.metaType() == QMetaType::fromType<Error>())
        return value.value<Error>();
    return {};
}

QString Error::description() const
{
    if (isNull())
        return QStringLiteral("(null)");
    return QStringLiteral("Error Domain=%1 Code=%2 \"%3\"").arg(domain()).arg(code()).arg(localizedDescription());
}

bool Error::operator==(const Error& other) const
{
    if (d == other.d)
        return true;
    if (!d || !other.d)
        return false;
    return d->domain == other.d->domain && d->code == other.d->code && d->userInfo == other.d->userInfo;
}

} // namespace foundation
