#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <optional>

namespace sys {

// What a desktop entry tells of an application.
struct ApplicationEntry {
    QString path;
    QString name;
    // The program and its arguments, field codes left out.
    QStringList command;
    QString icon;
    QString startupWindowClass;
};

// Opens what the diary shows in other programs, through the desktop: web addresses in the
// web browser, the diary's own files in the programs registered for them, and applications by
// their desktop entries. Addresses other than http and https are refused, and so are files
// outside the folder the caller names; nothing goes through a shell. Main thread.
class Workspace {
public:
    // The process's workspace, made on first use; tests put a stand-in in place.
    static std::shared_ptr<Workspace> shared();
    static void replaceShared(std::shared_ptr<Workspace> workspace);

    Workspace();
    virtual ~Workspace();

    // Whether an outside address may be opened: http and https with a host.
    static bool isOpenableAddress(const QUrl& url);
    // False (logged) for a refused address or when the desktop cannot open it.
    bool openURL(const QUrl& url);
    // Opens a file that lies inside the folder (after links are resolved); false otherwise.
    bool openFile(const QString& path, const QString& withinFolder);

    // The desktop entry of the application the identifier names: an entry of that file name,
    // or whose window class or program is that name; empty when there is none.
    QString absolutePathForApplicationIdentifier(const QString& identifier) const;
    // Starts the program of the entry; false (logged) when it has none or cannot be started.
    bool launchApplication(const QString& desktopEntryPath);
    // The entry's icon from the icon theme (or its own file); a null icon when it names none.
    QIcon iconForFile(const QString& desktopEntryPath) const;

    // Starts a program by its absolute path with the arguments, each passed as it stands;
    // false (logged) for a program named without its path or one that cannot be started.
    bool startCommand(const QStringList& programAndArguments);

    static std::optional<ApplicationEntry> readDesktopEntry(const QString& path);

protected:
    // The desktop's opener and the starting of programs; stand-ins replace them.
    virtual bool openWithDesktop(const QUrl& url);
    virtual bool startProgram(const QString& program, const QStringList& arguments);
    // The folders that hold applications' desktop entries, most important first.
    virtual QStringList applicationFolders() const;
};

} // namespace sys
