#include "KestroCore.h"

namespace kestro {

QString kitVersion()
{
    return QStringLiteral("1.0");
}

} // namespace kestro
