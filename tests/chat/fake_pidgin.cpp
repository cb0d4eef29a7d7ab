// A chat program on the session bus that answers as Pidgin does, for the conversations the
// test opens and closes. Commands on standard input, one a line, fields split by tabs:
//   open <id> <account> <name> <title> [<alias of the buddy>]
//   close <id>
// Each command is answered with "ok" on standard output.

#include <QCoreApplication>
#include <QDBusConnection>
#include <QMap>
#include <QSocketNotifier>
#include <QTextStream>

#include <cstdio>

namespace {

struct Conversation {
    int account = 0;
    QString name;
    QString title;
    QString alias;
};

class Purple : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "im.pidgin.purple.PurpleInterface")
public:
    QMap<int, Conversation> conversations;

public Q_SLOTS:
    Q_SCRIPTABLE QList<int> PurpleGetIms() { return conversations.keys(); }
    Q_SCRIPTABLE QString PurpleConversationGetName(int conversation) { return conversations.value(conversation).name; }
    Q_SCRIPTABLE QString PurpleConversationGetTitle(int conversation) { return conversations.value(conversation).title; }
    Q_SCRIPTABLE int PurpleConversationGetAccount(int conversation) { return conversations.value(conversation).account; }
    // Buddies are numbered by their conversation, and known only when they have an alias.
    Q_SCRIPTABLE int PurpleFindBuddy(int account, const QString& name)
    {
        for (auto conversation = conversations.cbegin(); conversation != conversations.cend(); ++conversation) {
            if (conversation->account == account && conversation->name == name && !conversation->alias.isEmpty())
                return 1000 + conversation.key();
        }
        return 0;
    }
    Q_SCRIPTABLE QString PurpleBuddyGetAlias(int buddy) { return conversations.value(buddy - 1000).alias; }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Purple purple;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(QStringLiteral("/im/pidgin/purple/PurpleObject"), &purple, QDBusConnection::ExportScriptableSlots)
        || !bus.registerService(QStringLiteral("im.pidgin.purple.PurpleService")))
        return 1;
    QSocketNotifier input(fileno(stdin), QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char line[4096];
        if (!fgets(line, sizeof line, stdin)) {
            app.quit();
            return;
        }
        const QStringList fields = QString::fromUtf8(line).trimmed().split(QLatin1Char('\t'));
        if (fields.value(0) == QLatin1String("open"))
            purple.conversations.insert(fields.value(1).toInt(), {fields.value(2).toInt(), fields.value(3), fields.value(4), fields.value(5)});
        else if (fields.value(0) == QLatin1String("close"))
            purple.conversations.remove(fields.value(1).toInt());
        std::printf("ok\n");
        std::fflush(stdout);
    });
    std::printf("ready\n");
    std::fflush(stdout);
    return app.exec();
}

#include "fake_pidgin.moc"
