#include "Error.h"

#include "Core/logging/LoggingAdditions.h"

#include <QList>

// The four parallel lists of the options, shared by every copy of the error and found by the
// platform's presentation in the error's user information.
class Error::Options : public appkit::RecoveryAttempter {
public:
    explicit Options(bool offersOptions)
        : m_offersOptions(offersOptions)
    {
    }

    QStringList recoveryOptions() const override { return m_offersOptions ? m_titles : QStringList(); }

    bool attemptRecovery(const foundation::Error&, int optionIndex) override { return run(optionIndex); }

    void add(const QString& title, RecoveryAction action)
    {
        m_titles.append(title);
        m_actions.append(std::move(action));
    }

    bool run(int optionIndex) const
    {
        if (optionIndex < 0 || optionIndex >= m_actions.size())
            return false;
        const RecoveryAction& action = m_actions.at(optionIndex);
        if (!action)
            return false;
        return action().value_or(false);
    }

private:
    bool m_offersOptions;
    QStringList m_titles;
    QList<RecoveryAction> m_actions;
};

namespace {

QVariantMap userInfoFor(const QString& description, const QString& suggestion, const appkit::RecoveryAttempterPointer& attempter)
{
    QVariantMap userInfo;
    userInfo.insert(appkit::RecoveryAttempterKey, QVariant::fromValue(attempter));
    userInfo.insert(foundation::ErrorKey::LocalizedDescription, description);
    if (!suggestion.isNull())
        userInfo.insert(foundation::ErrorKey::LocalizedRecoverySuggestion, suggestion);
    return userInfo;
}

} // namespace

Error::Error(const QString& description, const QString& recoverySuggestion)
    : foundation::Error(domainName, 0, userInfoFor(description, recoverySuggestion, std::make_shared<Options>(!recoverySuggestion.isNull())))
{
}

std::shared_ptr<Error::Options> Error::options() const
{
    return std::static_pointer_cast<Options>(appkit::recoveryAttempter(*this));
}

void Error::addRecoveryOption(const QString& title, RecoveryAction action)
{
    if (title.isNull()) {
        ClassLogger(QStringLiteral("Error")).error(QStringLiteral("recovery title is NULL"));
        return;
    }
    options()->add(title, std::move(action));
}

QStringList Error::recoveryOptions() const
{
    return options()->recoveryOptions();
}

bool Error::attemptRecovery(int optionIndex) const
{
    return options()->run(optionIndex);
}

void Error::attemptRecovery(int optionIndex, const std::function<void(bool, void*)>& didRecover, void* contextInfo) const
{
    const bool recovered = attemptRecovery(optionIndex);
    if (didRecover)
        didRecover(recovered, contextInfo);
}
