#include "ScopedSettingsHome.h"

#include "CompanyFolder.h"
#include "Environment.h"

namespace zq6::test
{
// Creates the temporary folder and points the override variable at it, keeping the earlier value.
// The destructor restores that value, or unsets the variable when it was empty, then deletes the
// folder.
ScopedSettingsHome::ScopedSettingsHome() : home(juce::File::createTempFile("zq6-home"))
{
    home.createDirectory();
    previous = juce::SystemStats::getEnvironmentVariable(quil::companyFolderOverrideVariable, {});
    setEnvironment(quil::companyFolderOverrideVariable, home.getFullPathName());
}

ScopedSettingsHome::~ScopedSettingsHome()
{
    if (previous.isNotEmpty())
        setEnvironment(quil::companyFolderOverrideVariable, previous);
    else
        unsetEnvironment(quil::companyFolderOverrideVariable);
    home.deleteRecursively();
}
} // namespace zq6::test
