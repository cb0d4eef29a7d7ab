#include "TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <cstdlib>

namespace testsupport {
namespace {

std::unique_ptr<QTemporaryDir>& home()
{
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

} // namespace

void isolateHome()
{
    if (home())
        return;
    home() = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/lorvendale-test-XXXXXX"));
    if (!home()->isValid())
        std::abort();
    const QString root = home()->path();
    const auto set = [&root](const char* name, const QString& below) {
        const QString path = root + below;
        QDir().mkpath(path);
        qputenv(name, path.toUtf8());
    };
    set("HOME", QStringLiteral("/home"));
    set("XDG_CONFIG_HOME", QStringLiteral("/home/.config"));
    set("XDG_DATA_HOME", QStringLiteral("/home/.local/share"));
    set("XDG_CACHE_HOME", QStringLiteral("/home/.cache"));
    set("XDG_STATE_HOME", QStringLiteral("/home/.local/state"));
    set("TMPDIR", QStringLiteral("/tmp"));
    set("XDG_RUNTIME_DIR", QStringLiteral("/runtime"));
    QFile::setPermissions(root + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

QString homePath()
{
    return home() ? home()->path() + QStringLiteral("/home") : QString();
}

} // namespace testsupport
