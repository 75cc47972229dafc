/*
 * Undo action that applies a whole Learn snapshot through a callback: perform applies the after
 * one, undo the before one.
 */
#include "LearnSnapshotAction.h"

namespace zq6
{
LearnSnapshotAction::LearnSnapshotAction(Apply applyFunction, const LearnSnapshot& b, const LearnSnapshot& a)
    : apply(std::move(applyFunction)), before(b), after(a)
{
}

bool LearnSnapshotAction::perform()
{
    apply(after);
    return true;
}

bool LearnSnapshotAction::undo()
{
    apply(before);
    return true;
}
} // namespace zq6
