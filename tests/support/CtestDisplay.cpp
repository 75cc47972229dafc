#include "CtestDisplay.h"

#include "Environment.h"

#include <cstdlib>
#include <string>

namespace zq6::test
{
// Under Wine the display is chosen before the program starts (scripts/wine-run.sh).
void useDisplayGivenByCtest()
{
#if ! JUCE_WINDOWS
    // ctest writes the allocation as "id:<display number>,slots:1".
    const char* allocation = std::getenv("CTEST_RESOURCE_GROUP_0_DISPLAY");
    if (allocation == nullptr)
        return;
    const std::string text = allocation;
    const auto idStart = text.find("id:");
    if (idStart == std::string::npos)
        return;
    const auto numberStart = idStart + 3;
    const auto number = text.substr(numberStart, text.find(',', numberStart) - numberStart);
    setEnvironment("DISPLAY", ":" + juce::String(number));
#endif
}
} // namespace zq6::test
