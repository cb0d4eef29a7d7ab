#pragma once

#include "platform/appkit/ErrorPresentation.h"
#include "platform/foundation/Error.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// An error shown to the user with the platform's error presentation: a description, an
// optional recovery suggestion and, when there is a suggestion, recovery options, each bound to
// an action. The error recovers from itself: picking an option runs its action. Domain
// "Error", code 0. Copies share their options.
class Error : public foundation::Error {
public:
    // What an option does. Its answer tells whether the error was recovered from; an action
    // that gives no truth value (nothing) counts as not recovered.
    using RecoveryAction = std::function<std::optional<bool>()>;

    static inline const QString domainName = QStringLiteral("Error");

    explicit Error(const QString& description, const QString& recoverySuggestion = QString());

    // Appends an option; without an action it only ends the presentation. Without a title
    // nothing is added and the omission is logged.
    void addRecoveryOption(const QString& title, RecoveryAction action = {});

    // The option titles offered: none when the error has no suggestion.
    QStringList recoveryOptions() const;

    // Runs the option; false for an option without action or an index outside the options.
    bool attemptRecovery(int optionIndex) const;
    // The same, then tells the delegate the result with the caller's context.
    void attemptRecovery(int optionIndex, const std::function<void(bool recovered, void* contextInfo)>& didRecover, void* contextInfo) const;

private:
    class Options;
    std::shared_ptr<Options> options() const;
};
