// Saves into a diary store in a loop until it is killed, telling on standard output which
// saves succeeded: "saved <n>" once save number n has returned true.
#include "Core/store/ContextAdditions.h"
#include "Core/store/CoreDatabase.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <store directory>\n", argv[0]);
        return 2;
    }
    CoreDatabase database(DatabaseModelInfo::diary(), QString::fromLocal8Bit(argv[1]));
    foundation::Error error;
    if (!database.open(&error)) {
        std::fprintf(stderr, "cannot open: %s\n", qPrintable(error.description()));
        return 1;
    }
    store::Context& context = *database.context();
    store::FetchRequest request;
    request.entity = context.model().entity(QStringLiteral("Bookmark"));
    qint64 next = context.count(request).value_or(0) + 1;
    for (;; ++next) {
        store::ManagedObject* bookmark = context.insertNewObject(QStringLiteral("Bookmark"));
        bookmark->setValue(QStringLiteral("index"), next);
        bookmark->setValue(QStringLiteral("title"), QStringLiteral("save %1").arg(next));
        // Enough rows per save that a kill often lands inside a transaction.
        for (int i = 0; i < 150; ++i) {
            store::ManagedObject* day = context.insertNewObject(QStringLiteral("Day"));
            day->setValue(QStringLiteral("date"), QDateTime::fromMSecsSinceEpoch(next * 1000000 + i, Qt::UTC));
        }
        if (!ContextAdditions::save(context))
            return 1;
        std::printf("saved %lld\n", static_cast<long long>(next));
        std::fflush(stdout);
    }
}
