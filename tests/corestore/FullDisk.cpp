#include "FullDisk.h"

#include <sqlite3.h>

#include <cstring>

namespace diarytest {
namespace {

FullDisk* living = nullptr;
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs fullDiskVfs;
sqlite3_io_methods fullDiskMethods;

// A file of the real file system behind the stand-in; the real one's own data follows it.
struct ShimFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* realOf(sqlite3_file* file)
{
    return reinterpret_cast<ShimFile*>(file)->real;
}

bool refused()
{
    return living && living->refuseWrite();
}

int shimClose(sqlite3_file* file)
{
    return realOf(file)->pMethods->xClose(realOf(file));
}
int shimRead(sqlite3_file* file, void* buffer, int amount, sqlite3_int64 offset)
{
    return realOf(file)->pMethods->xRead(realOf(file), buffer, amount, offset);
}
int shimWrite(sqlite3_file* file, const void* buffer, int amount, sqlite3_int64 offset)
{
    if (refused())
        return SQLITE_FULL;
    return realOf(file)->pMethods->xWrite(realOf(file), buffer, amount, offset);
}
int shimTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    return realOf(file)->pMethods->xTruncate(realOf(file), size);
}
int shimSync(sqlite3_file* file, int flags)
{
    return realOf(file)->pMethods->xSync(realOf(file), flags);
}
int shimFileSize(sqlite3_file* file, sqlite3_int64* size)
{
    return realOf(file)->pMethods->xFileSize(realOf(file), size);
}
int shimLock(sqlite3_file* file, int level)
{
    return realOf(file)->pMethods->xLock(realOf(file), level);
}
int shimUnlock(sqlite3_file* file, int level)
{
    return realOf(file)->pMethods->xUnlock(realOf(file), level);
}
int shimCheckReservedLock(sqlite3_file* file, int* result)
{
    return realOf(file)->pMethods->xCheckReservedLock(realOf(file), result);
}
int shimFileControl(sqlite3_file* file, int operation, void* argument)
{
    return realOf(file)->pMethods->xFileControl(realOf(file), operation, argument);
}
int shimSectorSize(sqlite3_file* file)
{
    return realOf(file)->pMethods->xSectorSize(realOf(file));
}
int shimDeviceCharacteristics(sqlite3_file* file)
{
    return realOf(file)->pMethods->xDeviceCharacteristics(realOf(file));
}
int shimShmMap(sqlite3_file* file, int region, int size, int extend, void volatile** memory)
{
    return realOf(file)->pMethods->xShmMap(realOf(file), region, size, extend, memory);
}
int shimShmLock(sqlite3_file* file, int offset, int n, int flags)
{
    return realOf(file)->pMethods->xShmLock(realOf(file), offset, n, flags);
}
void shimShmBarrier(sqlite3_file* file)
{
    realOf(file)->pMethods->xShmBarrier(realOf(file));
}
int shimShmUnmap(sqlite3_file* file, int deleteFlag)
{
    return realOf(file)->pMethods->xShmUnmap(realOf(file), deleteFlag);
}
int shimFetch(sqlite3_file* file, sqlite3_int64 offset, int amount, void** pointer)
{
    return realOf(file)->pMethods->xFetch(realOf(file), offset, amount, pointer);
}
int shimUnfetch(sqlite3_file* file, sqlite3_int64 offset, void* pointer)
{
    return realOf(file)->pMethods->xUnfetch(realOf(file), offset, pointer);
}

int shimOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags)
{
    auto* shim = reinterpret_cast<ShimFile*>(file);
    shim->real = reinterpret_cast<sqlite3_file*>(shim + 1);
    shim->base.pMethods = nullptr;
    const int result = realVfs->xOpen(realVfs, name, shim->real, flags, outFlags);
    // SQLite closes a file only when its methods are set.
    if (shim->real->pMethods)
        shim->base.pMethods = &fullDiskMethods;
    return result;
}

int shimDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    return realVfs->xDelete(realVfs, name, syncDir);
}
int shimAccess(sqlite3_vfs*, const char* name, int flags, int* result)
{
    return realVfs->xAccess(realVfs, name, flags, result);
}
int shimFullPathname(sqlite3_vfs*, const char* name, int size, char* out)
{
    return realVfs->xFullPathname(realVfs, name, size, out);
}
void* shimDlOpen(sqlite3_vfs*, const char* name)
{
    return realVfs->xDlOpen(realVfs, name);
}
void shimDlError(sqlite3_vfs*, int size, char* message)
{
    realVfs->xDlError(realVfs, size, message);
}
void (*shimDlSym(sqlite3_vfs*, void* handle, const char* symbol))(void)
{
    return realVfs->xDlSym(realVfs, handle, symbol);
}
void shimDlClose(sqlite3_vfs*, void* handle)
{
    realVfs->xDlClose(realVfs, handle);
}
int shimRandomness(sqlite3_vfs*, int size, char* out)
{
    return realVfs->xRandomness(realVfs, size, out);
}
int shimSleep(sqlite3_vfs*, int microseconds)
{
    return realVfs->xSleep(realVfs, microseconds);
}
int shimCurrentTime(sqlite3_vfs*, double* now)
{
    return realVfs->xCurrentTime(realVfs, now);
}
int shimGetLastError(sqlite3_vfs*, int size, char* out)
{
    return realVfs->xGetLastError(realVfs, size, out);
}
int shimCurrentTimeInt64(sqlite3_vfs*, sqlite3_int64* now)
{
    return realVfs->xCurrentTimeInt64(realVfs, now);
}

} // namespace

FullDisk::FullDisk()
{
    living = this;
    realVfs = sqlite3_vfs_find(nullptr);
    std::memset(&fullDiskMethods, 0, sizeof fullDiskMethods);
    fullDiskMethods.iVersion = 3;
    fullDiskMethods.xClose = shimClose;
    fullDiskMethods.xRead = shimRead;
    fullDiskMethods.xWrite = shimWrite;
    fullDiskMethods.xTruncate = shimTruncate;
    fullDiskMethods.xSync = shimSync;
    fullDiskMethods.xFileSize = shimFileSize;
    fullDiskMethods.xLock = shimLock;
    fullDiskMethods.xUnlock = shimUnlock;
    fullDiskMethods.xCheckReservedLock = shimCheckReservedLock;
    fullDiskMethods.xFileControl = shimFileControl;
    fullDiskMethods.xSectorSize = shimSectorSize;
    fullDiskMethods.xDeviceCharacteristics = shimDeviceCharacteristics;
    fullDiskMethods.xShmMap = shimShmMap;
    fullDiskMethods.xShmLock = shimShmLock;
    fullDiskMethods.xShmBarrier = shimShmBarrier;
    fullDiskMethods.xShmUnmap = shimShmUnmap;
    fullDiskMethods.xFetch = shimFetch;
    fullDiskMethods.xUnfetch = shimUnfetch;

    std::memset(&fullDiskVfs, 0, sizeof fullDiskVfs);
    fullDiskVfs.iVersion = 2;
    fullDiskVfs.szOsFile = int(sizeof(ShimFile)) + realVfs->szOsFile;
    fullDiskVfs.mxPathname = realVfs->mxPathname;
    fullDiskVfs.zName = "lorvendale-full-disk";
    fullDiskVfs.xOpen = shimOpen;
    fullDiskVfs.xDelete = shimDelete;
    fullDiskVfs.xAccess = shimAccess;
    fullDiskVfs.xFullPathname = shimFullPathname;
    fullDiskVfs.xDlOpen = shimDlOpen;
    fullDiskVfs.xDlError = shimDlError;
    fullDiskVfs.xDlSym = shimDlSym;
    fullDiskVfs.xDlClose = shimDlClose;
    fullDiskVfs.xRandomness = shimRandomness;
    fullDiskVfs.xSleep = shimSleep;
    fullDiskVfs.xCurrentTime = shimCurrentTime;
    fullDiskVfs.xGetLastError = shimGetLastError;
    fullDiskVfs.xCurrentTimeInt64 = shimCurrentTimeInt64;
    sqlite3_vfs_register(&fullDiskVfs, 1);
}

FullDisk::~FullDisk()
{
    sqlite3_vfs_unregister(&fullDiskVfs);
    sqlite3_vfs_register(realVfs, 1);
    living = nullptr;
}

FullDisk* FullDisk::current()
{
    return living;
}

} // namespace diarytest
