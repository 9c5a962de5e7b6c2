#pragma once
// The monetisation framework's objects of the first scene.
#include <string>

#include "platform/core/game_object.h"

// The address of the configuration document for this run: the command line's
// when it gave one, else the content's jsonFileURL.
void SetConfigUrl(std::string url);
const std::string& ConfigUrl();

// The long-lived ad settings (they start the configuration's loading).
void BuildAdsSettings();

// The small turning icon shown while the configuration loads; it lets every
// press through.
engine::ObjectTemplate ConfigSpinnerTemplate();
