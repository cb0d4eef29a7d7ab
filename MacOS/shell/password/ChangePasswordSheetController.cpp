#include "ChangePasswordSheetController.h"

ChangePasswordSheetController::ChangePasswordSheetController(PasswordTest currentPasswordTest, QObject* parent)
    : PasswordEntrySheetController(std::move(currentPasswordTest), parent)
{
    takeTitleFromStrings();
}
