#include "LocalizationAdditions.h"

#include "LoggingAdditions.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/ClassRegistry.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <atomic>

namespace LocalizationAdditions {
namespace {

std::atomic<qint64> lookups{0};

struct Cache {
    QMutex mutex;
    QHash<QString, QString> texts;
};

Cache& cache()
{
    static Cache shared;
    return shared;
}

} // namespace

QString localizedStringForKey(const QString& key, const QString& table)
{
    ++lookups;
    return foundation::Bundle::main().localizedString(key, table).value_or(key);
}

QString localizedStringForKey(const QStringList& classChain, const QString& key)
{
    const QString receiverClass = classChain.value(0);
    if (key.isNull()) {
        ClassLogger(receiverClass).error(QStringLiteral("unable to get string for nil key"));
        return {};
    }
    const QString cacheKey = receiverClass + key;
    Cache& shared = cache();
    QMutexLocker lock(&shared.mutex);
    const auto cached = shared.texts.constFind(cacheKey);
    if (cached != shared.texts.cend())
        return *cached;

    QString result = key;
    for (const QString& className : classChain) {
        ++lookups;
        if (const std::optional<QString> text = foundation::Bundle::main().localizedString(key, className)) {
            result = *text;
            break;
        }
    }
    shared.texts.insert(cacheKey, result);
    return result;
}

QString localizedStringForKey(const QMetaObject* metaObject, const QString& key)
{
    return localizedStringForKey(foundation::ClassRegistry::classChain(metaObject), key);
}

QString localizedStringForKey(const QObject* receiver, const QString& key)
{
    return localizedStringForKey(receiver ? receiver->metaObject() : &QObject::staticMetaObject, key);
}

qint64 tableLookupCount()
{
    return lookups.load();
}

} // namespace LocalizationAdditions
