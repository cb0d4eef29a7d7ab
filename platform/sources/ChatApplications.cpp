#include "ChatApplications.h"

#include "ApplicationIdentities.h"
#include "PidginChatApplication.h"

namespace sources::ChatApplications {
namespace {

// The part of a program this system does not have: it never runs.
class AbsentTextChatApplication final : public TextChatApplication {
public:
    bool isRunning() const override { return false; }
    QList<TextChat> textChats() override { return {}; }
};

} // namespace

std::unique_ptr<TextChatApplication> textChatApplication(const QString& bundleIdentifier)
{
    if (bundleIdentifier == ApplicationIdentities::iChat)
        return std::make_unique<AbsentTextChatApplication>();
    return nullptr;
}

std::unique_ptr<OpenChatApplication> openChatApplication(const QString& bundleIdentifier, Clock clock)
{
    if (bundleIdentifier == ApplicationIdentities::adium)
        return std::make_unique<PidginChatApplication>(std::move(clock));
    return nullptr;
}

} // namespace sources::ChatApplications
