#include "PrivateBus.h"

#include "ChildProcess.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QDeadlineTimer>
#include <QFile>

namespace testsupport {
namespace {

// Anyone on the bus may own any name and talk to anyone; no service is started on demand.
QByteArray configuration(const QString& folder)
{
    return "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\"\n"
           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig>\n"
           "  <type>session</type>\n"
           "  <listen>unix:dir="
        + folder.toHtmlEscaped().toUtf8()
        + "</listen>\n"
          "  <auth>EXTERNAL</auth>\n"
          "  <policy context=\"default\">\n"
          "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
          "    <allow eavesdrop=\"true\"/>\n"
          "    <allow own=\"*\"/>\n"
          "  </policy>\n"
          "</busconfig>\n";
}

} // namespace

PrivateBus::PrivateBus()
{
    const QString configurationFile = m_folder.filePath(QStringLiteral("bus.conf"));
    QFile file(configurationFile);
    if (!m_folder.isValid() || !file.open(QIODevice::WriteOnly) || file.write(configuration(m_folder.path())) < 0) {
        m_failure = QStringLiteral("cannot write the bus configuration");
        return;
    }
    file.close();
    // The daemon complains that it may not raise its file limit; only its address matters.
    const QString complaints = m_folder.filePath(QStringLiteral("daemon.log"));
    m_daemon.setStandardErrorFile(complaints);
    m_daemon.start(QStringLiteral("dbus-daemon"), {QStringLiteral("--config-file=") + configurationFile, QStringLiteral("--nofork"),
                                                   QStringLiteral("--nopidfile"), QStringLiteral("--print-address=1")});
    // The first line it writes is its address; a loaded machine may take its time.
    const QDeadlineTimer deadline(60000);
    while (!m_daemon.canReadLine() && m_daemon.state() != QProcess::NotRunning && !deadline.hasExpired())
        m_daemon.waitForReadyRead(int(deadline.remainingTime()));
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    if (m_address.isEmpty()) {
        QFile log(complaints);
        log.open(QIODevice::ReadOnly);
        m_failure = QStringLiteral("the bus did not start: ") + m_daemon.errorString() + QLatin1Char(' ') + QString::fromUtf8(log.readAll());
    }
}

PrivateBus::~PrivateBus()
{
    endProcess(m_daemon);
}

QDBusConnection PrivateBus::connect(const QString& name) const
{
    return QDBusConnection::connectToBus(m_address, name);
}

bool PrivateBus::becomeSessionBus() const
{
    if (!isRunning())
        return false;
    qputenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8());
    // The session bus is this one when the bus knows its connection as one of this process.
    const QDBusConnection session = QDBusConnection::sessionBus();
    if (!session.isConnected())
        return false;
    const QDBusReply<uint> process = connect(QStringLiteral("private-bus-probe")).interface()->servicePid(session.baseService());
    QDBusConnection::disconnectFromBus(QStringLiteral("private-bus-probe"));
    return process.isValid() && qint64(process.value()) == QCoreApplication::applicationPid();
}

} // namespace testsupport
