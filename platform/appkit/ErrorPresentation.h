#pragma once

#include "platform/foundation/Error.h"

#include <QMetaType>
#include <QStringList>

#include <functional>
#include <memory>

class QWidget;

namespace appkit {

class Window;

// The object an error names to recover from it: it offers the options the user may pick and
// runs the one picked. Errors carry it in their user information.
class RecoveryAttempter {
public:
    virtual ~RecoveryAttempter();
    // The option titles offered now (empty: the error offers none).
    virtual QStringList recoveryOptions() const = 0;
    // Runs the picked option; true when the error is recovered from.
    virtual bool attemptRecovery(const foundation::Error& error, int optionIndex) = 0;
};

using RecoveryAttempterPointer = std::shared_ptr<RecoveryAttempter>;

// The user-information key under which an error carries its recovery attempter.
inline const QString RecoveryAttempterKey = QStringLiteral("NSRecoveryAttempter");

RecoveryAttempterPointer recoveryAttempter(const foundation::Error& error);

// The buttons an error's presentation shows: the recovery options, or one "OK".
QStringList presentedOptions(const foundation::Error& error);

// Shows the error in an application-modal alert and, when the user picks a recovery option,
// lets the error's attempter run it. True when the error was recovered from.
bool presentError(const foundation::Error& error, QWidget* parent = nullptr);

// The same as a sheet on the window; didRecover gets the result when the sheet has ended.
void presentErrorSheet(const foundation::Error& error, QWidget* window, std::function<void(bool recovered)> didRecover = {});

// Runs the recovery of a picked option (an index outside the options recovers nothing).
bool attemptRecovery(const foundation::Error& error, int optionIndex);

} // namespace appkit

Q_DECLARE_METATYPE(appkit::RecoveryAttempterPointer)
