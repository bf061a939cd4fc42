#pragma once

// The list window's last choices, kept for the user under
// HKEY_CURRENT_USER\Software\Tamsel\TamselListe.

#include "list/list_settings.h"

// The choices saved last; the defaults for what was never saved.
tamsel::ListSettings LoadListSettings();

// Saves the choices; a registry that refuses them loses them, nothing else.
void SaveListSettings(const tamsel::ListSettings& settings);
