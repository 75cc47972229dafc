/*
 * Finds, describes and loads the built ZQ-6 bundles for the host tests. One format manager is made
 * on first use and kept in a gtest global environment, which drops it at teardown. formatFor picks
 * VST3 or LV2 from that manager, describe asks the chosen format for the bundle's description, and
 * create instantiates from that description. addressInLoadedModule returns an address inside the
 * loaded bundle's code, so that allocation counting can be narrowed to that module.
 */
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <link.h>
#endif

namespace zq6::host
{
namespace
{
// The formats live until the tests end, not until static destruction, so JUCE's leak check at exit
// does not count them.
struct FormatsForTheRun : testing::Environment
{
    void TearDown() override { manager.reset(); }
    std::unique_ptr<juce::AudioPluginFormatManager> manager;
};

// gtest owns the environment once it is added; this pointer stays valid for the run and is the one
// formats() reads.
FormatsForTheRun* const formatsForTheRun =
    static_cast<FormatsForTheRun*>(testing::AddGlobalTestEnvironment(new FormatsForTheRun));

// JUCE's LV2 host ignores LV2_PATH and searches ~/.lv2 and /usr/lib/lv2 when the format is created:
// ~/.lv2 is hidden then, so that an installed copy cannot stand in for the bundle under test, which
// is added from the build afterwards.
void addFormatsThatFindTheBuiltBundles(juce::AudioPluginFormatManager& manager)
{
#if JUCE_WINDOWS
    manager.addDefaultFormats();
#else
    // HOME is copied into a string before it is replaced, because setenv may invalidate the
    // pointer getenv returned.
    const auto* home = std::getenv("HOME");
    const std::string realHome = home != nullptr ? home : "";
    const juce::TemporaryFile emptyHome;
    emptyHome.getFile().createDirectory();
    setenv("HOME", emptyHome.getFile().getFullPathName().toRawUTF8(), 1);
    manager.addDefaultFormats();
    setenv("HOME", realHome.c_str(), 1);
    emptyHome.getFile().deleteRecursively();

    // This runs after HOME is restored; it searches the built bundle's parent folder recursively.
    for (auto* format : manager.getFormats())
        if (format->getName() == "LV2")
            format->searchPathsForPlugins(juce::File(ZQ6_LV2_PATH).getParentDirectory().getFullPathName(), true, false);
#endif
}

juce::AudioPluginFormatManager& formats()
{
    auto& manager = formatsForTheRun->manager;
    // The manager is built lazily, so the HOME swap happens only once per run, on first use.
    if (manager == nullptr)
    {
        manager = std::make_unique<juce::AudioPluginFormatManager>();
        addFormatsThatFindTheBuiltBundles(*manager);
    }
    return *manager;
}

juce::AudioPluginFormat* formatFor(Format format)
{
    const juce::String wanted = format == Format::vst3 ? "VST3" : "LV2";
    for (auto* f : formats().getFormats())
        if (f->getName() == wanted)
            return f;
    return nullptr;
}
} // namespace

const char* formatName(Format format)
{
    return format == Format::vst3 ? "VST3" : "LV2";
}

juce::PluginDescription HostedPlugin::describe(Format format)
{
    auto* pluginFormat = formatFor(format);
    jassert(pluginFormat != nullptr);
    juce::OwnedArray<juce::PluginDescription> found;
    const juce::String path = format == Format::vst3 ? ZQ6_VST3_PATH : ZQ6_LV2_PATH;
    // A VST3 is found by its bundle path, an LV2 plug-in by its URI.
    const auto identifier = format == Format::vst3 ? path : juce::String("https://quilaudio.com/plugins/zq6");
    pluginFormat->findAllTypesForFile(found, identifier);
    // Only the first match is used; if nothing matched, an empty description goes on to create,
    // whose jassert then fires.
    return found.isEmpty() ? juce::PluginDescription() : *found[0];
}

std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::create(Format format, double rate, int blockSize)
{
    juce::String error;
    auto instance = formats().createPluginInstance(describe(format), rate, blockSize, error);
    jassert(instance != nullptr);
    return instance;
}

#if JUCE_WINDOWS
const void* HostedPlugin::addressInLoadedModule(Format)
{
    return GetModuleHandleW(L"ZQ-6.vst3");
}
#else
const void* HostedPlugin::addressInLoadedModule(Format format)
{
    const std::string wanted = format == Format::vst3 ? "/ZQ-6.vst3/" : "/ZQ-6.lv2/";
    struct Search
    {
        const std::string* wanted;
        const void* found;
    } search { &wanted, nullptr };
    // dl_iterate_phdr visits each loaded object; a callback return of 1 stops the walk early.
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* s = static_cast<Search*>(data);
            if (info->dlpi_name != nullptr && std::string(info->dlpi_name).find(*s->wanted) != std::string::npos
                && info->dlpi_phnum > 0)
            {
                for (int i = 0; i < info->dlpi_phnum; ++i)
                    if (info->dlpi_phdr[i].p_type == PT_LOAD)
                    {
                        // Runtime address of the first loadable segment: the load bias plus the
                        // segment's virtual address, e.g. 0x7f0000000000 + 0 gives the module
                        // base.
                        s->found = reinterpret_cast<const void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
                        return 1;
                    }
            }
            return 0;
        },
        &search);
    // Stays null if no loaded object's path contains the bundle folder name.
    return search.found;
}
#endif
} // namespace zq6::host
