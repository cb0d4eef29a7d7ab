#pragma once

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <atomic>

#include <functional>
#include <memory>
#include <vector>

namespace foundation {

// A notification: a name, the object it concerns (identity only) and user information.
struct Notification {
    QString name;
    const void* object = nullptr;
    QVariantMap userInfo;

    // Poster and observer agree on the object's type by the notification's name.
    template <class T>
    T* objectAs() const { return static_cast<T*>(const_cast<void*>(object)); }
};

// The in-process notification center: observers register for a name (or every name) and
// optionally one sender; a post reaches them synchronously on the posting thread.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<void(const Notification&)>;

    NotificationCenter();
    ~NotificationCenter() override;

    static NotificationCenter& defaultCenter();

    // An observer that is a QObject is removed when it is destroyed.
    void addObserver(const QObject* observer, const QString& name, const void* sender, Handler handler);
    // Any other observer key must be removed by its owner.
    void addObserverKey(const void* observerKey, const QString& name, const void* sender, Handler handler);

    void removeObserver(const void* observer);
    // A null name matches every name, a null sender every sender.
    void removeObserver(const void* observer, const QString& name, const void* sender = nullptr);

    void post(const QString& name, const void* object = nullptr, const QVariantMap& userInfo = {});
    void post(const Notification& notification);

    int observerCount() const;

private:
    struct Registration {
        const void* observer = nullptr;
        QString name; // null: every name
        const void* sender = nullptr;
        Handler handler;
        std::shared_ptr<std::atomic<bool>> active;
    };

    void add(const void* observer, const QString& name, const void* sender, Handler handler);

    mutable QMutex m_mutex;
    std::vector<Registration> m_registrations;
    QHash<const QObject*, QMetaObject::Connection> m_destroyWatches;
};

} // namespace foundation
