// Posts one menu-bar message from a process of its own, as the agent's status menu does, then
// stays until its input closes, so that the receiver can still ask who sent it. Built twice:
// under the agent's name and under another one. Without arguments it only waits.
#include "CollectorTestSupport.h"

#include "MacOS/collectors/framework/MenuBarMessage.h"

#include "platform/system/DistributedNotificationCenter.h"

#include <QGuiApplication>

#include <cstdio>

namespace {

// "int:<n>", "text:<text>" or "png": a small picture.
QVariant objectFrom(const QString& argument)
{
    if (argument.startsWith(QLatin1String("int:")))
        return argument.mid(4).toLongLong();
    if (argument.startsWith(QLatin1String("text:")))
        return argument.mid(5);
    return collectortest::pictureData(Qt::red);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() == 4) {
        const MenuBarMessage message(arguments.at(1), arguments.at(2), objectFrom(arguments.at(3)));
        sys::DistributedNotificationCenter& center = sys::DistributedNotificationCenter::defaultCenter();
        if (!center.post(MenuBarMessage::notificationName, QString(), message.userInfo()) || !center.flush())
            return 1;
    } else if (arguments.size() != 1) {
        std::fprintf(stderr, "usage: menubar_peer [<element id> <message> <int:n|text:t|png>]\n");
        return 2;
    }
    std::puts("ready");
    std::fflush(stdout);
    while (std::getchar() != EOF) {
    }
    return 0;
}
