// The kinds of element files.
#include "CameraImageFile.h"
#include "CameraImageThumbnailFile.h"
#include "MailFile.h"
#include "PhotoFile.h"
#include "PhotoThumbnailFile.h"
#include "ScreenCaptureFile.h"
#include "ScreenCaptureThumbnailFile.h"

#include "platform/objectstore/Context.h"

STORE_DEFINE_ENTITY(MailFile, File)
STORE_DEFINE_ENTITY(CameraImageFile, File)
STORE_DEFINE_ENTITY(CameraImageThumbnailFile, File)
STORE_DEFINE_ENTITY(ScreenCaptureFile, File)
STORE_DEFINE_ENTITY(ScreenCaptureThumbnailFile, File)
STORE_DEFINE_ENTITY(PhotoFile, File)
STORE_DEFINE_ENTITY(PhotoThumbnailFile, File)
