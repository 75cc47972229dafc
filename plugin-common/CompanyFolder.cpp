/*
 * Returns the folder named by the override variable when its value is an absolute path, so a
 * relative value is ignored; otherwise it returns the "QUIL AUDIO" child of the platform's
 * application-data folder.
 */
#include "CompanyFolder.h"

namespace quil
{
juce::File companyDataFolder()
{
    const auto standIn = juce::SystemStats::getEnvironmentVariable(companyFolderOverrideVariable, {});
    if (juce::File::isAbsolutePath(standIn))
        return juce::File(standIn);
    return juce::File::getSpecialLocation(juce::File::userApplicationDataDirectory).getChildFile("QUIL AUDIO");
}
} // namespace quil
