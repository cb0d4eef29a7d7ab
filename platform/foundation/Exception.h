#pragma once

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <exception>

namespace foundation {

// The exception of programming errors: a name, an optional reason and user information,
// and the call stack of the place where it was made.
class Exception : public std::exception {
public:
    Exception() = default;
    explicit Exception(QString name, QString reason = {}, QVariantMap userInfo = {});

    const QString& name() const { return m_name; }
    const QString& reason() const { return m_reason; }
    const QVariantMap& userInfo() const { return m_userInfo; }

    // Empty when the call stack could not be read.
    const QStringList& callStackSymbols() const { return m_callStackSymbols; }

    // The reason when there is one, otherwise the name.
    QString description() const;

    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_name;
    QString m_reason;
    QVariantMap m_userInfo;
    QStringList m_callStackSymbols;
    QByteArray m_what;
};

} // namespace foundation

Q_DECLARE_METATYPE(foundation::Exception)
