/*
 * Adds three things to the editor: a round help button, an update notice and a dialog overlay.
 * Clicking help opens a popup menu asynchronously. The chosen item either opens the feedback
 * dialog in the overlay or passes a help page URL to the openUrl service. The feedback dialog is
 * styled from the palette and the UI scale and closes through the overlay. The owner calls layout
 * to re-cover the editor with the overlay and raiseNotice to bring the notice to the front.
 */
#include "HeaderExtras.h"

#include "../shell/Palette.h"

#include "../../../plugin-common/help/HelpMenu.h"

namespace zq6::ui
{
namespace
{
const char* const helpTitle = "Help";
const char* const helpDescription = "Send feedback, open the manual, contact support, or see the version.";

// Without a layout the notice gets width 0 and the flag false, so it does not scale to a design
// width.
quil::update::UpdateNotice::Scaling noticeScaling(const UiContext& context)
{
    const auto designWidth = context.layout != nullptr ? context.layout->baseWidth : 0;
    return { designWidth, designWidth > 0 };
}
} // namespace

HeaderExtras::HeaderExtras(const UiContext& uiContext, juce::Component& editorComponent, Services editorServices)
    : context(uiContext),
      editor(editorComponent),
      services(std::move(editorServices)),
      help(context, GlassButton::Style::roundCap, {}, false),
      notice(services.updates, editor, noticeScaling(context)),
      overlay(editor)
{
    help.setName(helpTitle);
    help.setTitle(helpTitle);
    help.setDescription(helpDescription);
    help.setTooltip(helpDescription);
    help.onClick = [this] { showHelpMenu(); };
    // The button is a child of the editor, not of this object, so the editor sets its bounds.
    editor.addAndMakeVisible(help);

    notice.setColours(quil::update::headerNoticeColours());
    notice.setTypeface(context.regular);
}

quil::ui::FeedbackDialog* HeaderExtras::feedbackDialog() const
{
    // Returns null when the overlay holds no dialog or holds a dialog of another type.
    return dynamic_cast<quil::ui::FeedbackDialog*>(overlay.dialog());
}

void HeaderExtras::showHelpMenu()
{
    // The menu result arrives later. Because help is a member of this object, a live SafePointer
    // to it also means this object still exists, so the [this] capture can be used.
    juce::Component::SafePointer<juce::Component> owner(&help);
    auto menu = quil::help::helpPopupMenu(services.info);
    // The popup is its own window, so it takes the button's look and feel explicitly.
    menu.setLookAndFeel(&help.getLookAndFeel());
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(&help), [this, owner](int itemId) {
        if (owner != nullptr)
            chooseHelpItem(itemId);
    });
}

void HeaderExtras::chooseHelpItem(int itemId)
{
    // The feedback item is handled here; every other id goes through the help-page lookup.
    if (itemId == quil::help::sendFeedbackItem)
    {
        openFeedback();
        return;
    }
    const auto page = quil::help::helpMenuPage(itemId, services.info);
    // An id with no page, such as a dismissed menu, or a missing openUrl service does nothing.
    if (page.isNotEmpty() && services.openUrl)
        services.openUrl(page);
}

void HeaderExtras::openFeedback()
{
    // Falls back to the editor's current width when there is no layout to give a design width.
    const auto designWidth = context.layout != nullptr ? context.layout->baseWidth : editor.getWidth();
    auto dialog = std::make_unique<quil::ui::FeedbackDialog>(dialogStyle(), services.info, services.sendFeedback,
                                                             designWidth);
    // The dialog's close routes back through the overlay, which owns the dialog from the next line
    // on.
    dialog->onClose = [this] { closeFeedback(); };
    overlay.open(std::move(dialog));
}

void HeaderExtras::closeFeedback()
{
    overlay.close();
}

void HeaderExtras::raiseNotice()
{
    notice.toFront(false);
}

void HeaderExtras::layout()
{
    overlay.cover();
}

quil::ui::DialogStyle HeaderExtras::dialogStyle() const
{
    quil::ui::DialogStyle style;
    style.regular = context.regular;
    style.bold = context.bold;
    style.scale = context.scale;
    // The backdrop is the chassis colour at 60% opacity, dimming the editor behind the dialog.
    style.backdrop = palette::chassis.withAlpha(0.6f);
    style.panel = palette::menuBackground;
    style.outline = palette::whiteVeil.withAlpha(palette::tooltipOutlineAlpha);
    style.button = palette::graphite;
    style.field = palette::editorBackground;
    style.text = palette::brightText;
    style.softText = palette::softText;
    style.accent = palette::accent;
    style.error = palette::salmon;
    return style;
}
} // namespace zq6::ui
