#include "CompanyFolder.h"
#include "support/ScopedSettingsHome.h"
#include "ui/shell/EditorSettings.h"
#include "ui/shell/ReducedMotionCheck.h"
#include "update/UpdateCore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#if JUCE_WINDOWS
 #include <windows.h>
#else
 #include <dlfcn.h>
#endif

namespace zq6::test
{
namespace
{
juce::File roamingApplicationData()
{
#if JUCE_WINDOWS
    return juce::File(juce::SystemStats::getEnvironmentVariable("APPDATA", {}));
#else
    return juce::File("~/.config");
#endif
}
} // namespace

// The editor's settings and the update cache live in the company folder of the per-user roaming
// application data, unless a stand-in folder is named.
TEST(PlatformFolders, SettingsAndUpdateCacheLiveInTheCompanyFolder)
{
    const auto company = roamingApplicationData().getChildFile("QUIL AUDIO");
    ASSERT_NE(roamingApplicationData(), juce::File());
    EXPECT_EQ(quil::companyDataFolder(), company);
    EXPECT_EQ(ui::EditorSettings::file(), company.getChildFile("ZQ-6.ui.settings"));
    EXPECT_EQ(quil::update::UpdateCore::defaultConfig("ZQ-6", "1.0.0").cacheFile, company.getChildFile("ZQ-6.update.json"));

    const ScopedSettingsHome standIn;
    EXPECT_EQ(quil::companyDataFolder(), standIn.folder());
    EXPECT_EQ(quil::update::UpdateCore::defaultConfig("ZQ-6", "1.0.0").cacheFile,
              standIn.folder().getChildFile("ZQ-6.update.json"));
    {
        const auto settings = ui::EditorSettings::open();
        settings->setValue(ui::EditorSettings::editorWidthKey, 1000);
        ASSERT_TRUE(settings->saveIfNeeded());
    }
    const auto written = standIn.folder().getChildFile("ZQ-6.ui.settings");
    ASSERT_TRUE(written.existsAsFile());
    EXPECT_TRUE(written.loadFileAsString().contains("editorWidth"));
}

#if JUCE_WINDOWS
// The tail view's animation follows the desktop's client-area animation setting.
TEST(PlatformDesktop, ReducedMotionFollowsTheClientAreaAnimationSetting)
{
    BOOL original = TRUE;
    ASSERT_TRUE(SystemParametersInfoW(SPI_GETCLIENTAREAANIMATION, 0, &original, 0));
    for (const BOOL animate : { FALSE, TRUE })
    {
        ASSERT_TRUE(SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<PVOID>(static_cast<intptr_t>(animate)), 0));
        ui::ReducedMotionCheck check;
        EXPECT_EQ(check.prefersReducedMotion(), animate == FALSE);
    }
    SystemParametersInfoW(SPI_SETCLIENTAREAANIMATION, 0, reinterpret_cast<PVOID>(static_cast<intptr_t>(original)), 0);
}
#endif

namespace
{
bool libraryStillMapped(const juce::File& library)
{
#if JUCE_WINDOWS
    return GetModuleHandleW(library.getFileName().toWideCharPointer()) != nullptr;
#else
    auto* handle = dlopen(library.getFullPathName().toRawUTF8(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);
    return handle != nullptr;
#endif
}

struct HeldJob
{
    std::atomic<bool> release { false };
    std::atomic<bool> finished { false };
};

void holdUntilReleased(void* context)
{
    auto& job = *static_cast<HeldJob*>(context);
    while (!job.release.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    job.finished.store(true);
}
} // namespace

// A host may unload the plug-in while an update check or a feedback post still runs: the job's
// thread keeps the library mapped, so it returns into code that is still there.
TEST(DetachedJobs, KeepTheirLibraryLoadedAfterTheHostClosesIt)
{
    const juce::File library(ZQ6_DETACHED_PROBE_PATH);
    HeldJob job;
    {
        juce::DynamicLibrary loaded;
        ASSERT_TRUE(loaded.open(library.getFullPathName())) << library.getFullPathName();
        using Start = bool (*)(void (*)(void*), void*);
        const auto start = reinterpret_cast<Start>(loaded.getFunction("zq6StartDetachedJob"));
        ASSERT_NE(start, nullptr);
        ASSERT_TRUE(start(holdUntilReleased, &job));
    }
    EXPECT_TRUE(libraryStillMapped(library));
    job.release.store(true);
    while (!job.finished.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The thread leaves through the library's code after the job returns.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_TRUE(libraryStillMapped(library));
}
} // namespace zq6::test
