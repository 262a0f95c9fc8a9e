// The option optimisation: the menus' answers against the simulated service, and the dialogue's
// waits fed text by text (the echo dropped, only the exact prompt advancing, the ID kept once).
#include "autopilot/OptimizeOptionsAP.h"

#include "tests/support/StringListItems.h"
#include "tests/support/TavixSession.h"

#include <utility>

namespace {

class OptimizeOptionsAPTest : public TavixSessionTest {};

// Both menus are answered in one pass, the host keeps each answer, and a second run for the same ID
// sends the same again but lists the ID once.
TEST_F(OptimizeOptionsAPTest, SetsTheOptionsAndListsTheIdOnce)
{
    m_app.WalkOptimizedIDs.AddTail("QVX00009");
    StartHost();

    const auto results =
        Run("QVX00001", {[] { return new COptimizeOptionsAP; }, [] { return new COptimizeOptionsAP; }});

    ASSERT_EQ(results, (std::vector<int>{AP_DONE, AP_DONE, AP_DONE, CSequenceAP::kDone})) << Record();
    const std::string once = "host: GO TERMINAL\nhost: 1\nhost: 99\nhost: 2\nhost: 1\nhost: 3\nhost: 2\n"
                             "host: 4\nhost: 2\nhost: 5\nhost: 2\nhost: GO FORUMOPT\nhost: 1\nhost: 2\n"
                             "host: 2\nhost: 1\nhost: 2\nhost: 1\n";
    EXPECT_EQ(CommandsAfterLogin(), once + once);
    const std::pair<const char*, const char*> settings[] = {
        {"TERMINAL1", "99"}, {"TERMINAL2", "1"}, {"TERMINAL3", "2"}, {"TERMINAL4", "2"},
        {"TERMINAL5", "2"},  {"FORUMOPT1", "1"}, {"FORUMOPT2", "2"}, {"FORUMOPT3", "2"},
        {"FORUMOPT4", "1"},  {"FORUMOPT5", "2"}, {"FORUMOPT6", "1"}};
    for (const auto& [name, value] : settings)
        EXPECT_EQ(m_host->Setting(name), value) << name;
    EXPECT_EQ(Items(m_app.WalkOptimizedIDs), (std::vector<std::string>{"QVX00009", "QVX00001"}));
    EXPECT_FALSE(m_folder.Exists("SETTING.DAT")) << "nothing is written before the settings are saved";
    m_app.SaveSettings();
    EXPECT_NE(m_folder.Read("SETTING.DAT").find("WalkOptimizedIDs=QVX00009,QVX00001\r\n"), std::string::npos);
}

// The prompts after each text sent, in order.
const char* const kPrompts[] = {"＞", ":",  "＞", ":",  "＞", ":",  "＞", ":",  "＞",
                                ":",  "＞", "：", "：", "：", "：", "：", "：", "＞"};

struct Event {
    int kind;
    std::string text;
};

// The host's answer to each exchange: the echo line, then what the row makes of the prompt.
std::vector<Event> Dialogue(const std::function<std::vector<Event>(const char* prompt)>& answer)
{
    std::vector<Event> events;
    for (const char* prompt : kPrompts) {
        events.push_back({EV_LINE, "(echo)"});
        for (const Event& event : answer(prompt))
            events.push_back(event);
    }
    return events;
}

TEST(OptimizeOptionsAPWaitTest, OnlyTheExactPromptAfterTheEchoAdvances)
{
    struct Row {
        const char* what;
        std::vector<Event> events;
        bool listed;
    };
    const Row rows[] = {
        {"each prompt as a partial line", Dialogue([](const char* prompt) {
             return std::vector<Event>{{EV_PARTIAL, prompt}};
         }),
         true},
        {"menu lines before each prompt", Dialogue([](const char* prompt) {
             return std::vector<Event>{{EV_LINE, "1:画面の行数"}, {EV_PARTIAL, ""}, {EV_PARTIAL, prompt}};
         }),
         true},
        {"a prompt with a blank after it", Dialogue([](const char* prompt) {
             return std::vector<Event>{{EV_PARTIAL, std::string(prompt) + " "}};
         }),
         false},
        {"a prompt that is the echo line only",
         [] {
             std::vector<Event> events;
             for (const char* prompt : kPrompts)
                 events.push_back({EV_LINE, prompt});
             return events;
         }(),
         false},
        {"an echo that reads like the prompt, then the prompt",
         [] {
             std::vector<Event> events;
             for (const char* prompt : kPrompts) {
                 events.push_back({EV_LINE, prompt});
                 events.push_back({EV_LINE, prompt});
             }
             return events;
         }(),
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CQuilvexApp app;
        app.m_strCurrentID = "QVX00002";
        COptimizeOptionsAP ap;
        ap.Begin(nullptr, nullptr);
        AutoPilotResult result = ap.OnEvent(EV_PARTIAL, "");
        for (const Event& event : row.events) {
            ASSERT_EQ(result, AP_RUNNING);
            result = ap.OnEvent(event.kind, event.text.c_str());
        }
        EXPECT_EQ(result, row.listed ? AP_DONE : AP_RUNNING);
        EXPECT_EQ(Items(app.WalkOptimizedIDs),
                  row.listed ? std::vector<std::string>{"QVX00002"} : std::vector<std::string>{});
    }
}

} // namespace
