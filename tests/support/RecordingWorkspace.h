#pragma once

#include "platform/system/Workspace.h"

#include <QList>
#include <QStringList>
#include <QUrl>

namespace testsupport {

// A workspace that opens and starts nothing but notes what it was asked to open or start.
class RecordingWorkspace : public sys::Workspace {
public:
    QList<QUrl> opened;
    QList<QStringList> started;
    QStringList folders;
    // What the desktop answers when asked to open something.
    bool opens = true;

protected:
    bool openWithDesktop(const QUrl& url) override
    {
        opened.append(url);
        return opens;
    }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        started.append(QStringList{program} + arguments);
        return true;
    }
    QStringList applicationFolders() const override { return folders; }
};

} // namespace testsupport
