// Posts one notification from a process of its own, then stays until its input closes, so
// that the receiver can still ask the bus who sent it.
#include "platform/system/DistributedNotificationCenter.h"

#include <QCoreApplication>
#include <QDateTime>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 3) {
        std::fprintf(stderr, "usage: notification_peer <name> <object>\n");
        return 2;
    }
    sys::DistributedNotificationCenter& center = sys::DistributedNotificationCenter::defaultCenter();
    const QVariantMap userInfo{{QStringLiteral("Number"), qint64(42)},
        {QStringLiteral("When"), QDateTime(QDate(2009, 5, 3), QTime(14, 30), Qt::UTC)},
        {QStringLiteral("Data"), QByteArray("\x00\x01\xff", 3)}};
    if (!center.post(arguments.at(1), arguments.at(2), userInfo) || !center.flush())
        return 1;
    std::puts("posted");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
