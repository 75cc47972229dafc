/*
 * Tests HeaderExtras, the help cap with its menu and feedback form, built on a desktop window in
 * place of the editor. The fixture injects services: an update check whose launcher never runs
 * anything, a feedback sender that only records messages, and a URL opener that only records URLs,
 * so the tests read the opened and sent arrays. Menu tests first wait for window focus, because
 * the popup menu closes at once without it, then pick the first item with the keyboard. The last
 * test builds the full editor against a local HTTP server that stalls, closes the editor while
 * feedback is being sent, then releases the server and waits until no detached jobs remain.
 */
#include "help/HelpMenu.h"
#include "processor/ZQ6AudioProcessor.h"
#include "support/DisplayCheck.h"
#include "support/LocalHttpServer.h"
#include "support/MessagePump.h"
#include "support/MouseDriver.h"
#include "support/OpenMenu.h"
#include "support/ScopedSettingsHome.h"
#include "support/ShippedUi.h"
#include "ui/panels/HeaderExtras.h"
#include "ui/shell/ZQ6Editor.h"
#include "web/DetachedJobs.h"
#include "web/LivenessToken.h"
#include "web/WebClient.h"

#include <gtest/gtest.h>

namespace zq6::test
{
namespace
{
// Clicks a cap in a window that has the display's focus (a popup menu closes itself at once while
// its application is not the active one) and waits for its menu to open.
juce::Component* clickToOpenMenu(DesktopTestWindow& window, MouseDriver& mouse, const juce::Component& cap)
{
    // Returns null when focus never comes, so the caller's ASSERT_NE stops the test instead of
    // clicking into a menu that would close at once.
    if (!window.waitUntilFocused())
        return nullptr;
    mouse.clickCentre(cap);
    return waitForMenuWindow();
}

// Picks the first item of the open popup menu with the keyboard, as a user would.
void chooseFirstMenuItem(DesktopTestWindow& window)
{
    // Down highlights the first item and Return picks it.
    window.pressKey(juce::KeyPress(juce::KeyPress::downKey));
    window.pressKey(juce::KeyPress(juce::KeyPress::returnKey));
    // Pumps messages so the menu's pick is handled before the caller checks its result.
    pumpMessages(50);
}

// The header extras on a window standing in for the editor, with a check that never runs and a
// browser that only records.
class HeaderExtrasTest : public testing::Test
{
protected:
    void SetUp() override { ZQ6_SKIP_WITHOUT_DISPLAY(); }
    // Closes any menu a test left open before the members, the window among them, are destroyed.
    ~HeaderExtrasTest() override { juce::PopupMenu::dismissAllActiveMenus(); }

    static std::shared_ptr<quil::update::UpdateCore> idleCheck()
    {
        quil::update::UpdateCore::Config config;
        config.product = "ZQ-6";
        config.currentVersion = "1.0.0";
        // The launcher returns false without calling the function it is given, so the check never
        // runs.
        config.launcher = [](std::function<void()>) { return false; };
        return std::make_shared<quil::update::UpdateCore>(config);
    }

    ui::HeaderExtras::Services services()
    {
        return { idleCheck(), { "ZQ-6", "zq6", "1.0.0", "/downloads/ZQ-6_Manual_EN.pdf" },
                 [this](const juce::String&, const juce::String& message, quil::help::FeedbackCallback) {
                     // Records only the message and never calls the feedback callback, so no reply
                     // reaches the form.
                     sent.add(message);
                 },
                 [this](const juce::String& url) { opened.add(url); } };
    }

    ShippedUi ui;
    DesktopTestWindow window { 1120, 630 };
    MouseDriver mouse { window };
    juce::StringArray opened, sent;
    // Declared last because members are built in declaration order: extras takes ui.context and
    // the window, and the services lambdas write into opened and sent, which must already exist.
    ui::HeaderExtras extras { ui.context, window, services() };
};

TEST_F(HeaderExtrasTest, HelpCapIsTitledAndExplained)
{
    auto& help = extras.helpCap();
    EXPECT_EQ(help.getTitle(), "Help");
    EXPECT_EQ(help.getDescription(), "Send feedback, open the manual, contact support, or see the version.");
    EXPECT_EQ(help.getTooltip(), help.getDescription());
    EXPECT_EQ(help.getStyle(), ui::GlassButton::Style::roundCap);
    EXPECT_EQ(help.getParentComponent(), &window);
}

TEST_F(HeaderExtrasTest, MenuItemsOpenTheirPagesOnTheServiceHost)
{
    extras.chooseHelpItem(quil::help::manualItem);
    extras.chooseHelpItem(quil::help::supportItem);
    extras.chooseHelpItem(quil::help::versionItem);

    // Each page opens at the service base URL followed by its path; the version item adds no URL.
    EXPECT_EQ(opened, juce::StringArray(quil::web::baseUrl() + "/downloads/ZQ-6_Manual_EN.pdf",
                                        quil::web::baseUrl() + "/contact"));
    // None of these three items opens the feedback form.
    EXPECT_EQ(extras.feedbackDialog(), nullptr);
}

TEST_F(HeaderExtrasTest, ClickingTheHelpCapOffersTheMenuAndItsFirstItemOpensTheForm)
{
    // Places the cap inside the 1120 by 630 window so the mouse can reach it.
    extras.helpCap().setBounds(339, 22, 16, 16);
    ASSERT_NE(clickToOpenMenu(window, mouse, extras.helpCap()), nullptr);
    chooseFirstMenuItem(window);

    auto* form = extras.feedbackDialog();
    ASSERT_NE(form, nullptr);
    // The form covers the whole window.
    EXPECT_EQ(form->getBounds(), window.getLocalBounds());
    // A typed key lands in the form's text editor, so the form holds keyboard focus once it opens.
    window.pressKey(juce::KeyPress('x', {}, 'x'));
    EXPECT_EQ(form->textEditor().getText(), "x");

    mouse.clickCentre(form->cancelButton());
    // Cancel closes the form and the extras drop it.
    EXPECT_EQ(extras.feedbackDialog(), nullptr);
}

TEST_F(HeaderExtrasTest, FormSendsThroughTheEditorsSender)
{
    extras.chooseHelpItem(quil::help::sendFeedbackItem);
    extras.feedbackDialog()->textEditor().setText("Lovely tail");
    pumpMessages(20);
    mouse.clickCentre(extras.feedbackDialog()->sendButton());

    EXPECT_EQ(sent, juce::StringArray("Lovely tail"));
}

TEST_F(HeaderExtrasTest, FormFollowsTheEditorsSize)
{
    extras.openFeedback();
    window.setSize(896, 504);
    extras.layout();
    EXPECT_EQ(extras.feedbackDialog()->getBounds(), juce::Rectangle<int>(0, 0, 896, 504));
    // 896 by 504 is 0.8 of 1120 by 630, so the panel's 460 width becomes round(460 * 0.8) = 368.
    EXPECT_EQ(extras.feedbackDialog()->layout().panel.getWidth(), juce::roundToInt(460 * 0.8f));
}

TEST(HeaderExtrasInEditor, ClosingTheEditorWhileFeedbackIsSendingIsSafe)
{
    ZQ6_SKIP_WITHOUT_DISPLAY();
    ScopedSettingsHome home;
    LocalHttpServer server;
    quil::web::overrideBaseUrl(server.baseUrl());
    // The server holds its reply before sending headers, so the feedback request stays in flight.
    server.setReply({ 200, R"({"status":"ok"})", LocalHttpServer::Stall::beforeHeaders });
    {
        // The processor, editor and window live only in this scope, so all of them are gone before
        // the server lets the reply through.
        ZQ6AudioProcessor processor;
        std::unique_ptr<ZQ6Editor> editor(dynamic_cast<ZQ6Editor*>(processor.createEditor()));
        DesktopTestWindow window(1120, 630);
        window.addAndMakeVisible(*editor);
        MouseDriver mouse(window);

        ASSERT_NE(clickToOpenMenu(window, mouse, editor->getHeaderExtras().helpCap()), nullptr);
        chooseFirstMenuItem(window);
        auto* form = editor->getHeaderExtras().feedbackDialog();
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->getBounds(), editor->getLocalBounds());
        form->textEditor().setText("It clicks");
        pumpMessages(20);
        mouse.clickCentre(form->sendButton());
        // Waits until the server has the request, so the send is surely under way before the
        // editor closes.
        ASSERT_TRUE(pumpMessagesUntil([&server] { return !server.received().empty(); }));
        editor.reset();
    }
    // Letting the reply through now means the request finishes with no editor left.
    server.release();
    // Every detached job must finish on its own once the editor that started it is gone.
    EXPECT_TRUE(pumpMessagesUntil([] { return quil::web::detachedJobCount() == 0; }));
    pumpMessages(50);
    quil::web::overrideBaseUrl({});
}
} // namespace
} // namespace zq6::test
