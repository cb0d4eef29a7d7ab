#include "ErrorAdditions.h"

#include "ExceptionAdditions.h"
#include "LoggingAdditions.h"

#include "platform/foundation/Description.h"
#include "platform/foundation/Exception.h"

namespace ErrorAdditions {
namespace {

void appendPart(QString& text, const QString& part)
{
    if (!text.isEmpty())
        text += QLatin1Char('\n');
    text += part;
}

void appendChildren(QString& text, const QList<foundation::Error>& children, const QString& friendlyFormat, bool userFriendly)
{
    if (children.isEmpty())
        return;
    if (userFriendly) {
        appendPart(text, foundation::format(friendlyFormat, children.size()));
        return;
    }
    for (qsizetype i = 0; i < children.size(); ++i)
        appendPart(text, foundation::format(QStringLiteral("%d) %@"), i + 1, recursiveDescription(children.at(i), true, false)));
}

} // namespace

foundation::Error errorWithUserInfo(const QVariantMap& userInfo)
{
    return foundation::Error(domain, 1, userInfo);
}

foundation::Error errorWithDescription(const QString& description, qint64 code, QVariantMap userInfo)
{
    userInfo.insert(foundation::ErrorKey::LocalizedDescription, description);
    return foundation::Error(domain, code, std::move(userInfo));
}

QVariant errorListValue(const QList<foundation::Error>& errors)
{
    return QVariant::fromValue(errors);
}

QString recursiveDescription(const foundation::Error& error, bool includingTopMostDescription, bool userFriendly)
{
    QString text;
    if (error.isNull())
        return text;
    const QVariantMap& userInfo = error.userInfo();

    if (includingTopMostDescription)
        text += error.localizedDescription();

    const QString reason = error.localizedFailureReason();
    if (!reason.isEmpty())
        appendPart(text, reason);

    if (!userFriendly && userInfo.contains(foundation::ErrorKey::ValidationObject))
        appendPart(text, foundation::format(QStringLiteral("Object: %@"), userInfo.value(foundation::ErrorKey::ValidationObject)));

    appendChildren(text, error.errorsForKey(foundation::ErrorKey::DetailedErrors), QStringLiteral("There are %d detailed errors."), userFriendly);
    appendChildren(text, error.errorsForKey(underlyingErrorsKey), QStringLiteral("There are %d underlying errors."), userFriendly);

    const QVariant exception = userInfo.value(underlyingExceptionKey);
    if (exception.metaType() == QMetaType::fromType<foundation::Exception>()) {
        const auto caught = exception.value<foundation::Exception>();
        appendPart(text, userFriendly ? caught.description() : ExceptionAdditions::descriptionWithCallStack(caught));
    } else if (exception.isValid()) {
        appendPart(text, foundation::describe(exception));
    }

    const foundation::Error underlying = error.errorForKey(foundation::ErrorKey::UnderlyingError);
    if (!underlying.isNull())
        appendPart(text, recursiveDescription(underlying, true, userFriendly));

    return text;
}

void logRecursiveDescriptionForObject(const foundation::Error& error, const LoggingAdditions& object)
{
    object.error(QStringLiteral("%@"), recursiveDescription(error, true, false));
}

void deliver(const foundation::Error& error, foundation::Error* out, const LoggingAdditions& object)
{
    if (out)
        *out = error;
    else
        logRecursiveDescriptionForObject(error, object);
}

} // namespace ErrorAdditions
