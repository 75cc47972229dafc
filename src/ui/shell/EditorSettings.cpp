/*
 * Describes the editor's per-user XML settings file in the company data folder and opens it as a
 * PropertiesFile. stageView reads the stored Stage view as 0 or 1.
 */
#include "EditorSettings.h"

#include "../../../plugin-common/CompanyFolder.h"

namespace zq6::ui
{
juce::PropertiesFile::Options EditorSettings::options()
{
    juce::PropertiesFile::Options o;
    o.applicationName = "ZQ-6";
    o.filenameSuffix = "ui.settings";
    o.folderName = "QUIL AUDIO";
    o.osxLibrarySubFolder = "Application Support";
    o.commonToAllUsers = false;
    o.ignoreCaseOfKeyNames = false;
    o.storageFormat = juce::PropertiesFile::storeAsXML;
    // A change is written to disk 3 s after it is made, not on each change.
    o.millisecondsBeforeSaving = 3000;
    return o;
}

juce::File EditorSettings::file()
{
    const auto o = options();
    // The file path is built here, so the file is named ZQ-6.ui.settings inside the company data
    // folder.
    return quil::companyDataFolder().getChildFile(o.applicationName + "." + o.filenameSuffix);
}

std::unique_ptr<juce::PropertiesFile> EditorSettings::open()
{
    return std::make_unique<juce::PropertiesFile>(file(), options());
}

int EditorSettings::stageView(juce::PropertiesFile& settings)
{
    const auto view = settings.getIntValue(stageViewKey, 0);
    // Any stored value other than 1, such as 2 or a missing key, gives 0, the Tail view.
    return view == 1 ? 1 : 0;
}
} // namespace zq6::ui
