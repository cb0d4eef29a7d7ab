#pragma once

#include "PasswordEntrySheetController.h"

// Asks for the current password and a new one.
class ChangePasswordSheetController : public PasswordEntrySheetController {
    Q_OBJECT
public:
    explicit ChangePasswordSheetController(PasswordTest currentPasswordTest, QObject* parent = nullptr);
};
