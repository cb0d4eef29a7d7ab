#include "KSImagesHelper.h"

#include "kit/resources/KSBundlesHelper.h"
#include "platform/appkit/InterfaceImages.h"

appkit::Image KSImagesHelper::imageNamed(const QString& fileName)
{
    const QString path = KSBundlesHelper::pathForResourceFileName(fileName);
    if (path.isEmpty())
        return {};
    return appkit::Image(appkit::InterfaceImages::image(path));
}
