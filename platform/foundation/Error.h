#pragma once

#include <QList>
#include <QMetaType>
#include <QSharedDataPointer>
#include <QString>
#include <QVariantMap>

namespace foundation {

// Keys of an error's user information that the platform defines.
namespace ErrorKey {
inline const QString LocalizedDescription = QStringLiteral("NSLocalizedDescription");
inline const QString LocalizedFailureReason = QStringLiteral("NSLocalizedFailureReason");
inline const QString LocalizedRecoverySuggestion = QStringLiteral("NSLocalizedRecoverySuggestion");
inline const QString LocalizedRecoveryOptions = QStringLiteral("NSLocalizedRecoveryOptions");
inline const QString ValidationObject = QStringLiteral("NSValidationErrorObject");
inline const QString ValidationKey = QStringLiteral("NSValidationErrorKey");
inline const QString ValidationValue = QStringLiteral("NSValidationErrorValue");
inline const QString DetailedErrors = QStringLiteral("NSDetailedErrors");
inline const QString UnderlyingError = QStringLiteral("NSUnderlyingError");
inline const QString FilePath = QStringLiteral("NSFilePath");
} // namespace ErrorKey

// An error value: a domain, a code and user information. Copies share their data.
// A default-constructed error is null: "no error".
class Error {
public:
    Error();
    Error(QString domain, qint64 code, QVariantMap userInfo = {});
    Error(const Error&);
    Error(Error&&) noexcept;
    Error& operator=(const Error&);
    Error& operator=(Error&&) noexcept;
    ~Error();

    bool isNull() const;
    explicit operator bool() const { return !isNull(); }

    QString domain() const;
    qint64 code() const;
    const QVariantMap& userInfo() const;

    // The description from the user information, or a general text naming domain and code.
    QString localizedDescription() const;
    // Null when the user information holds none.
    QString localizedFailureReason() const;
    QString localizedRecoverySuggestion() const;

    // The errors stored under a key as a list (an empty list when the key holds none).
    QList<Error> errorsForKey(const QString& key) const;
    // The error stored under a key (a null error when it holds none).
    Error errorForKey(const QString& key) const;

    QString description() const;

    bool operator==(const Error& other) const;

private:
    struct Data;
    QSharedDataPointer<Data> d;
};

} // namespace foundation

Q_DECLARE_METATYPE(foundation::Error)
