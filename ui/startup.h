#pragma once
/// What the program's start and a failed start ask of the platform.

#include "ui/application.h"

namespace ui {

/// Process-wide set-up before anything else, among it reading the user's
/// number format once (see FormatSettings).
void InitializePlatform();

/// Shows an error that ended start-up the way the platform does: titled
/// "Application Error", giving the error's kind, the program and its message.
void ShowStartupError(const ErrorDescription& error);

}  // namespace ui
