#include "AgentUsage.h"

namespace AgentUsage {

QString fromValue(const QVariant& value)
{
    if (value.metaType().id() != QMetaType::QString)
        return always;
    return value.toString();
}

} // namespace AgentUsage
