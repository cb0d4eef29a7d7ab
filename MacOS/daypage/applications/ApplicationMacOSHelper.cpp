#include "ApplicationMacOSHelper.h"

#include "Core/model/Application.h"
#include "platform/system/Workspace.h"

#include <QHash>
#include <QPainter>

namespace ApplicationMacOSHelper {
namespace {

// Identifier → icon, a null image for an application without one. Main thread only.
QHash<QString, QImage>& appIcons()
{
    static QHash<QString, QImage> icons;
    return icons;
}

int& lookups()
{
    static int count = 0;
    return count;
}

QImage drawnIcon(const QString& bundleID)
{
    ++lookups();
    const std::shared_ptr<sys::Workspace> workspace = sys::Workspace::shared();
    const QString path = workspace->absolutePathForApplicationIdentifier(bundleID);
    const QIcon icon = path.isEmpty() ? QIcon() : workspace->iconForFile(path);
    if (icon.isNull())
        return {};
    QImage image(iconWidth, iconHeight, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.drawPixmap(QRect(0, iconHeight - 16 - 1, 16, 16), icon.pixmap(16, 16));
    return image;
}

} // namespace

QImage icon(const Application* application)
{
    const QString bundleID = application ? application->bundleID() : QString();
    if (bundleID.isEmpty())
        return {};
    auto cached = appIcons().constFind(bundleID);
    if (cached == appIcons().constEnd())
        cached = appIcons().insert(bundleID, drawnIcon(bundleID));
    return *cached;
}

int iconLookups()
{
    return lookups();
}

} // namespace ApplicationMacOSHelper
