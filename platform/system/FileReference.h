#pragma once

#include <QString>

#include <optional>

namespace sys {

// A reference to a file or folder that keeps designating it when it is renamed or moved within
// its file system: an open path-only descriptor, whose current path the kernel tells.
class FileReference {
public:
    FileReference() = default;
    ~FileReference();

    FileReference(FileReference&& other) noexcept;
    FileReference& operator=(FileReference&& other) noexcept;
    FileReference(const FileReference&) = delete;
    FileReference& operator=(const FileReference&) = delete;

    // Nothing when the path cannot be opened.
    static std::optional<FileReference> make(const QString& path);

    bool isValid() const { return m_fd >= 0; }

    // The current absolute path; nothing when the file was removed or cannot be told.
    std::optional<QString> resolvedPath() const;

private:
    explicit FileReference(int fd) : m_fd(fd) {}
    void reset();

    int m_fd = -1;
};

} // namespace sys
