#pragma once

#include "Core/configuration/ConfigurationNode.h"
#include "Core/logging/LoggingAdditions.h"
#include "platform/foundation/Disposable.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QVariant>

#include <exception>
#include <functional>
#include <memory>

class DaemonDataCollectorManager;
class Diary;
class ElementInfo;

namespace store {
class Context;
class ReleaseScope;
} // namespace store

// The collector of one element kind: it watches a source and writes what it finds into the
// kind's element of the right day. Every write goes through one transaction on the store's
// context: beginUpdatingDatabase saves what others left unsaved and hands out the diary,
// endUpdatingDatabase saves, cancelUpdatingDatabase rolls back. A transaction opens and closes
// within one call on the main thread, so the transactions of collectors never interleave. What a
// transaction read or made leaves the context once it is saved or rolled back, unless someone
// holds it: a collector keeps no object from one transaction to the next.
class DaemonDataCollector : public QObject, public LoggingAdditions, public foundation::Disposable {
    Q_OBJECT
public:
    Q_INVOKABLE explicit DaemonDataCollector(QObject* parent = nullptr);
    ~DaemonDataCollector() override;

    // Takes the settings node of the kind, then keeps the kind; false when the collector cannot
    // serve it. The kind is not yet known to initWithConfiguration.
    bool initWithElementInfo(ElementInfo* elementInfo);
    // The node is not owned: collectors work on the nodes of the registry, which live as long
    // as the process.
    virtual bool initWithConfiguration(ConfigurationNode* configuration);

    ConfigurationNode* configuration() const { return m_configuration; }
    ElementInfo* elementInfo() const { return m_elementInfo; }
    DaemonDataCollectorManager* manager() const;
    void setManager(DaemonDataCollectorManager* manager);
    bool isStarted() const { return m_started; }
    bool isUpdatingDatabase() const { return m_updatingDatabase; }

    virtual void start();
    // A transaction still open is rolled back, so that no half-written change waits for the
    // next save.
    virtual void stop();

    // Raises on misuse (a transaction open already, no manager, no diary); a raised call leaves
    // no transaction open. Null, with no transaction open and every pending change left in
    // place, when the changes others left unsaved cannot be saved first.
    Diary* beginUpdatingDatabase();
    // True when the changes were saved, or there were none; a failed save is rolled back.
    bool endUpdatingDatabase();
    void cancelUpdatingDatabase();

    // Runs the writes in a transaction: saved when they answer true, rolled back when they
    // answer false or raise; a raised exception goes to the handler. True when saved; false
    // without running the writes when no transaction could be opened.
    bool updateDatabase(const std::function<bool(Diary& diary)>& writes, const std::function<void(const std::exception& raised)>& failed);

    // The diary holds nothing before its first year: an earlier date is a clock or reader fault.
    static QDateTime earliestDate();
    // False, after logging why, for a date the diary cannot hold (missing or too early).
    bool isDateAcceptable(const QDateTime& date) const;

    // A message of the agent's status menu for this kind; the base has none to handle.
    virtual void menuBarMessage(const QString& message, const QVariant& object);

    // Lets go of the settings node.
    void dispose() override;

    QString description() const override;

private:
    void forgetTransaction();
    void closeTransaction(const QString& changesMessage, const QString& noChangesMessage, bool save, bool* saved);

    QPointer<ConfigurationNode> m_configuration;
    ElementInfo* m_elementInfo = nullptr;
    QPointer<DaemonDataCollectorManager> m_manager;
    bool m_updatingDatabase = false;
    bool m_started = false;
    store::Context* m_tempContext = nullptr;
    Diary* m_tempDiary = nullptr;
    std::unique_ptr<store::ReleaseScope> m_releaseScope;
};

// The text of an exception caught at a collector's border; the call stack follows on the next
// lines when asked for and known.
QString describeCaughtException(const std::exception& exception, bool withCallStack = false);
