#pragma once

#include "Description.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <concepts>
#include <optional>
#include <type_traits>

namespace foundation {

// printf-style formatting that also understands the object placeholder "%@" (the description of
// the argument), positional arguments ("%2$@") and "*" widths. Numbers always use the C locale.
// A placeholder without an argument takes nothing: "(null)" for "%@" and "%s", zero for numbers.
QString formatString(const QString& format, const QList<QVariant>& arguments);

template <class T>
concept Describable = requires(const T& value) {
    { value.description() } -> std::convertible_to<QString>;
};

// How a C++ value travels into a format.
template <class T>
QVariant formatArgument(const T& value)
{
    using V = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<V, QVariant>) {
        return value;
    } else if constexpr (std::is_same_v<V, std::nullptr_t>) {
        return {};
    } else if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
        return value ? QVariant(QString::fromUtf8(value)) : QVariant();
    } else if constexpr (std::is_array_v<V> && std::is_same_v<std::remove_extent_t<V>, char>) {
        return QVariant(QString::fromUtf8(value));
    } else if constexpr (std::is_same_v<V, bool>) {
        return QVariant(value);
    } else if constexpr (std::is_enum_v<V>) {
        return QVariant(qint64(value));
    } else if constexpr (std::is_integral_v<V> && std::is_signed_v<V>) {
        return QVariant(qint64(value));
    } else if constexpr (std::is_integral_v<V>) {
        return QVariant(quint64(value));
    } else if constexpr (std::is_floating_point_v<V>) {
        return QVariant(double(value));
    } else if constexpr (Describable<V>) {
        return QVariant(QString(value.description()));
    } else if constexpr (std::is_pointer_v<V> && Describable<std::remove_pointer_t<V>>) {
        return value ? QVariant(QString(value->description())) : QVariant();
    } else if constexpr (std::is_pointer_v<V> && std::is_base_of_v<QObject, std::remove_cv_t<std::remove_pointer_t<V>>>) {
        return value ? QVariant(describeObject(value)) : QVariant();
    } else if constexpr (requires { typename V::value_type; value.has_value(); }) {
        return value.has_value() ? formatArgument(*value) : QVariant();
    } else {
        return QVariant::fromValue(value);
    }
}

template <class... Args>
QString format(const QString& formatText, const Args&... arguments)
{
    return formatString(formatText, QList<QVariant>{formatArgument(arguments)...});
}

} // namespace foundation
