#pragma once

#include "../learn/LearnSnapshot.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>

namespace zq6
{
// Puts back the Learn result, mode, status and the selection the result was derived for; the
// Source selection itself comes back with the baseline in the same step.
class LearnSnapshotAction : public juce::UndoableAction
{
public:
    // `apply` puts a snapshot into force.
    using Apply = std::function<void(const LearnSnapshot&)>;

    LearnSnapshotAction(Apply apply, const LearnSnapshot& before, const LearnSnapshot& after);

    bool perform() override;
    bool undo() override;
    int getSizeInUnits() override { return 10; }

private:
    Apply apply;
    LearnSnapshot before;
    LearnSnapshot after;
};
} // namespace zq6
