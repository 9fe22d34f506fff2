#pragma once

#include "platform/LocalizedText.h"

class TQZDLocalizer;

// `text` in the localizer's current language: each key's form from its language files,
// the English form where they lack the key.
QString LocalizedMessage(TQZDLocalizer &localizer, const LocalizedText &text);
