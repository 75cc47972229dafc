#pragma once

#include <juce_core/juce_core.h>

namespace quil
{
// Names a folder that stands in for the company folder, for test runs and tools that must never
// read or write the user's own settings; unset or empty, the real folder is used.
inline constexpr const char* companyFolderOverrideVariable = "QUIL_SETTINGS_FOLDER";

// The per-user folder that holds the maker's settings and caches: the platform's application-data
// folder (the roaming AppData on Windows), then "QUIL AUDIO".
juce::File companyDataFolder();
} // namespace quil
