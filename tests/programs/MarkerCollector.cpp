#include "Core/logging/LoggingAdditions.h"
#include "Core/model/Diary.h"
#include "Core/store/ContextAdditions.h"
#include "MacOS/collectors/framework/DaemonDataCollectorManager.h"
#include "platform/foundation/ClassRegistry.h"
#include "platform/objectstore/Context.h"

#include <QCoreApplication>
#include <QFile>

// The collector manager of the programs under test: the program's own manager that, when the
// program takes the store, notes every mark the programs left in the diary, then leaves its own
// and saves it; the notes go to the file that LORVENDALE_TEST_MARKERS names, one line each:
// "<program> <pid> <event> <detail>".
class MarkingCollectorManager : public DaemonDataCollectorManager {
    Q_OBJECT
public:
    Q_INVOKABLE explicit MarkingCollectorManager(QObject* parent = nullptr)
        : DaemonDataCollectorManager(parent)
    {
    }

    bool initWithDiary(Diary* diary) override
    {
        m_diary = diary;
        return DaemonDataCollectorManager::initWithDiary(diary);
    }

    void start() override
    {
        DaemonDataCollectorManager::start();
        store::Context& context = *m_diary->managedObjectContext();
        store::FetchRequest request;
        request.entity = context.model().entity(QStringLiteral("Bookmark"));
        request.sortDescriptors = {{QStringLiteral("index"), true}};
        const QList<store::ManagedObject*> bookmarks = context.execute(request).value_or(QList<store::ManagedObject*>());
        for (store::ManagedObject* bookmark : bookmarks) {
            const QString title = bookmark->value(QStringLiteral("title")).toString();
            if (title.startsWith(QStringLiteral("mark ")))
                note(QStringLiteral("sees"), title);
        }
        static int counter = 0;
        const QString mark = QStringLiteral("mark %1 %2 %3").arg(QCoreApplication::applicationName()).arg(QCoreApplication::applicationPid()).arg(++counter);
        store::ManagedObject* bookmark = context.insertNewObject(QStringLiteral("Bookmark"));
        bookmark->setValue(QStringLiteral("title"), mark);
        bookmark->setValue(QStringLiteral("index"), qint64(1000 + bookmarks.size()));
        bookmark->setToOne(QStringLiteral("diary"), m_diary);
        note(ContextAdditions::save(context) ? QStringLiteral("wrote") : QStringLiteral("failed"), mark);
    }

    void stop() override
    {
        DaemonDataCollectorManager::stop();
        note(QStringLiteral("stopped"), QString());
    }

private:
    static void note(const QString& event, const QString& detail)
    {
        QFile file(qEnvironmentVariable("LORVENDALE_TEST_MARKERS"));
        if (!file.open(QIODevice::Append))
            return;
        file.write(QStringLiteral("%1 %2 %3 %4\n").arg(QCoreApplication::applicationName()).arg(QCoreApplication::applicationPid()).arg(event, detail).toUtf8());
    }

    Diary* m_diary = nullptr;
};

// The program's own list (its function renamed for these builds), then the marking manager in
// the place of the program's manager.
void registerBuiltProgramClasses();

void registerProgramClasses()
{
    registerBuiltProgramClasses();
    foundation::ClassRegistry::shared().registerClass(QStringLiteral("DaemonDataCollectorManager"), &MarkingCollectorManager::staticMetaObject);
}

#include "MarkerCollector.moc"
