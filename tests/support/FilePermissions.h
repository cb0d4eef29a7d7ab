#pragma once

namespace testsupport {

// While it lives, the calling thread heeds file permissions even when it runs as root: the
// capabilities that override them are dropped from its effective set and restored afterwards.
// Without them nothing changes (an ordinary user heeds them anyway).
class FilePermissionsHeeded {
public:
    FilePermissionsHeeded();
    ~FilePermissionsHeeded();
    FilePermissionsHeeded(const FilePermissionsHeeded&) = delete;
    FilePermissionsHeeded& operator=(const FilePermissionsHeeded&) = delete;

private:
    bool m_dropped = false;
    unsigned m_effective[2] = {0, 0};
};

} // namespace testsupport
