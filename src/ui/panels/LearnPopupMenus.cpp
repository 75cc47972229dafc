/*
 * Builds the Learn panel's three popup menus from the session's current values and shows them
 * asynchronously under the clicked window. Results come back through a member-function pointer to
 * a handler, which applies the choice to the session only while Learn is idle and then always
 * calls afterChoice. Idleness is checked both before a menu opens and again when its result
 * arrives, since Learn can start while a menu is open.
 */
#include "LearnPopupMenus.h"

#include "../../learn/LearnMenus.h"
#include "../../learn/SourcePresets.h"
#include "../../processor/PluginSession.h"
#include "../help/HelpTable.h"

namespace zq6::ui
{
LearnPopupMenus::LearnPopupMenus(PluginSession& s, std::function<void()> after)
    : session(s), afterChoice(std::move(after))
{
}

juce::PopupMenu LearnPopupMenus::sourceMenu() const
{
    const auto current = session.getSourceSelection();
    juce::PopupMenu menu;
    // Init sits above the group submenus, set apart by a separator.
    menu.addItem(learnmenus::initId, "Init");
    menu.addSeparator();
    for (int group = 0; group < sourceGroupCount; ++group)
    {
        juce::PopupMenu entries;
        // In each group's submenu, only the entry matching the current group and entry is ticked.
        // The submenu itself is ticked when its group is the current one.
        for (int entry = 0; entry < sourceEntryCount(group); ++entry)
            entries.addItem(learnmenus::sourceId(group, entry), learnmenus::sourceEntryName(group, entry), true,
                            current.group == group && current.entry == entry);
        menu.addSubMenu(sourceGroupNames[group], entries, true, nullptr, current.group == group);
    }
    return menu;
}

juce::PopupMenu LearnPopupMenus::characterMenu() const
{
    const auto current = session.getSourceSelection().character;
    juce::PopupMenu menu;
    // Character texts take the session's auto character, so the Auto item shows what it currently
    // stands for.
    for (int choice = 0; choice < characterChoiceCount; ++choice)
        menu.addItem(learnmenus::characterId(choice),
                     learnmenus::characterChoiceText(choice, session.getAutoCharacter()), true, choice == current);
    return menu;
}

// Each mode is followed by what it means, one dimmed line per sentence, so the menu itself says
// that Send fixes Mix at 100 %.
juce::PopupMenu LearnPopupMenus::modeMenu() const
{
    const auto current = session.getMode();
    // Indexed by mode: 0 uses the Insert help, 1 the Send help.
    const char* const helpKeys[] = { "ui.modeInsert", "ui.modeSend" };
    juce::PopupMenu menu;
    // One counter runs across both modes, so every explanation line has a distinct id. Example: a
    // two-sentence Insert body takes 1000 and 1001, and Send's lines start at 1002.
    auto lineId = explanationIdBase;
    for (int mode = 0; mode < 2; ++mode)
    {
        menu.addItem(learnmenus::modeId(mode), learnmenus::modeNames[mode], true, mode == current);
        const auto* entry = help(helpKeys[mode]);
        // A mode with no help entry is listed without explanation lines.
        if (entry == nullptr)
            continue;
        // Splits the help body at each ". ", so "A. B." becomes the lines "A." and "B.".
        for (const auto& sentence : juce::StringArray::fromTokens(juce::String(entry->body).replace(". ", ".\n"), "\n", ""))
            menu.addItem(lineId++, sentence, false);
    }
    return menu;
}

void LearnPopupMenus::showSource(juce::Component& target)
{
    show(sourceMenu(), target, &LearnPopupMenus::sourceChosen);
}

void LearnPopupMenus::showCharacter(juce::Component& target)
{
    show(characterMenu(), target, &LearnPopupMenus::characterChosen);
}

void LearnPopupMenus::showMode(juce::Component& target)
{
    show(modeMenu(), target, &LearnPopupMenus::modeChosen);
}

void LearnPopupMenus::show(juce::PopupMenu menu, juce::Component& target, Handler handler)
{
    // While Learn listens, no menu opens.
    if (!learnIdle())
        return;
    // A menu window is a window of its own; it draws in the editor's look only when told so.
    menu.setLookAndFeel(&target.getLookAndFeel());
    // The target goes with the editor, which owns these menus too.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&target),
                       [this, handler, alive = juce::Component::SafePointer<juce::Component>(&target)](int result) {
                           // If the target was deleted before the menu closed, the result is
                           // dropped and neither the handler nor afterChoice runs.
                           if (alive != nullptr)
                               (this->*handler)(result);
                       });
}

void LearnPopupMenus::sourceChosen(int menuResult)
{
    // A dismissed menu or an unknown id gives neither init nor source, so only afterChoice runs.
    const auto action = learnmenus::sourceAction(menuResult);
    if (learnIdle())
    {
        if (action.kind == learnmenus::SourceMenuAction::Kind::init)
            session.chooseInit();
        else if (action.kind == learnmenus::SourceMenuAction::Kind::source)
            session.chooseSource(action.group, action.entry);
    }
    afterChoice();
}

void LearnPopupMenus::characterChosen(int menuResult)
{
    // The choice applies only when the id maps to a character and Learn is idle.
    if (const auto choice = learnmenus::characterChoiceFor(menuResult); choice.has_value() && learnIdle())
        session.chooseCharacter(*choice);
    afterChoice();
}

void LearnPopupMenus::modeChosen(int menuResult)
{
    // The same rule as for character: a known mode id, and Learn idle.
    if (const auto mode = learnmenus::modeFor(menuResult); mode.has_value() && learnIdle())
        session.setMode(*mode);
    afterChoice();
}

bool LearnPopupMenus::learnIdle() const
{
    return session.getLearnControl().isIdle();
}
} // namespace zq6::ui
