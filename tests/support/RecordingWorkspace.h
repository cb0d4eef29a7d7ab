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

protected:
    bool openWithDesktop(const QUrl& url) override
    {
        opened.append(url);
        return true;
    }
    bool startProgram(const QString& program, const QStringList& arguments) override
    {
        started.append(QStringList{program} + arguments);
        return true;
    }
    QStringList applicationFolders() const override { return folders; }
};

} // namespace testsupport
