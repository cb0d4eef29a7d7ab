#include "PictureElementViews.h"

#include "CameraImageViewController.h"
#include "PhotoElementViewController.h"
#include "ScreenCaptureElementViewController.h"

#include "platform/foundation/ClassRegistry.h"

void registerPictureElementViewClasses(foundation::ClassRegistry& registry)
{
    registry.registerClass<CameraImageViewController>();
    registry.registerClass<ScreenCaptureElementViewController>();
    registry.registerClass<PhotoElementViewController>();
}
