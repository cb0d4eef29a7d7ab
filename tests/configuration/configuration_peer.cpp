// Makes a node of the given key, tells whether it was new, and writes one text value through it.
#include "Core/configuration/ConfigurationNode.h"

#include "platform/system/DistributedNotificationCenter.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments();
    if (arguments.size() != 4) {
        std::fprintf(stderr, "usage: configuration_peer <node key> <property> <text>\n");
        return 2;
    }
    ConfigurationNode node(arguments.at(1));
    std::printf("isNew=%d\n", node.isNew() ? 1 : 0);
    node.setValue(arguments.at(3), arguments.at(2));
    // The announcement must be on the bus before the process ends.
    return sys::DistributedNotificationCenter::defaultCenter().flush() ? 0 : 1;
}
