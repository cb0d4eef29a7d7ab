#include "FileDescriptor.h"

#include <unistd.h>

namespace files {

bool FileDescriptor::close()
{
    if (m_descriptor < 0)
        return true;
    const int descriptor = std::exchange(m_descriptor, -1);
    return ::close(descriptor) == 0;
}

} // namespace files
