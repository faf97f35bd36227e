// The run buttons' mnemonics on a real X server (xvfb.sh runs this): the real qrt701 on the device
// simulator, single-stepped, and real key events from the X server's test extension (xdotool).
// After each key, a ping through the X server to the program (_NET_WM_PING, answered in the order
// of the X events) makes sure the program has handled the key; only then does the device tick
// once. The command a key gives must go out at that tick: Qt's animated click took it 100 ms later,
// after the tick, and a single-stepped device gives no other (the ticks the test sends before each
// key, to keep the link from counting as lost, come before the key).
//
// Exit code 77 (skipped) without xdotool (scripts/install-deps installs it).

#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include "e2e/E2eSupport.h"
#include "XcbQueries.h"

namespace qrt::smoke {
namespace {

using namespace qrt::e2e;

bool HaveXdotool() {
    return std::system("command -v xdotool >/dev/null 2>&1") == 0;
}

// A connection to the X server of $DISPLAY, for finding the program's window and pinging it.
class XServer {
public:
    XServer() {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_) != 0)
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        protocols_ = Atom(c_, "WM_PROTOCOLS");
        ping_ = Atom(c_, "_NET_WM_PING");
        netName_ = Atom(c_, "_NET_WM_NAME");
        // The program answers a ping on the root window, to the clients that watch its structure.
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
    }
    ~XServer() { xcb_disconnect(c_); }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    bool Connected() const { return xcb_connection_has_error(c_) == 0; }

    // The viewable top-level window with this title, waited for up to `seconds`.
    xcb_window_t WaitForWindow(const std::string& title, double seconds) {
        xcb_window_t w = XCB_WINDOW_NONE;
        test::WaitUntil([&] { return (w = Find(title)) != XCB_WINDOW_NONE; }, seconds);
        return w;
    }
    void Focus(xcb_window_t w) {
        xcb_set_input_focus(c_, XCB_INPUT_FOCUS_POINTER_ROOT, w, XCB_CURRENT_TIME);
        xcb_flush(c_);
    }
    // Pings the window and waits for its answer: every X event sent to the program before (the
    // keys) has then been handled.
    bool Ping(xcb_window_t w, double seconds = 5.0) {
        const std::uint32_t serial = ++serial_;
        xcb_client_message_event_t event{};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = w;
        event.type = protocols_;
        event.data.data32[0] = ping_;
        event.data.data32[1] = serial;
        event.data.data32[2] = w;
        xcb_send_event(c_, 0, w, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&event));
        xcb_flush(c_);
        const auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            xcb_generic_event_t* e = xcb_poll_for_event(c_);
            if (e == nullptr) {
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            bool answered = false;
            if ((e->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
                const auto* m = reinterpret_cast<const xcb_client_message_event_t*>(e);
                answered = m->data.data32[0] == ping_ && m->data.data32[1] == serial;
            }
            std::free(e);
            if (answered)
                return true;
        }
        return false;
    }

private:
    xcb_window_t Find(const std::string& title) {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, root_), nullptr);
        if (tree == nullptr)
            return XCB_WINDOW_NONE;
        xcb_window_t found = XCB_WINDOW_NONE;
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree) && found == XCB_WINDOW_NONE; ++i) {
            if (Property(c_, children[i], netName_) != title &&
                Property(c_, children[i], XCB_ATOM_WM_NAME) != title)
                continue;
            if (Viewable(c_, children[i]))
                found = children[i];
        }
        std::free(tree);
        return found;
    }

    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_atom_t protocols_ = XCB_ATOM_NONE, ping_ = XCB_ATOM_NONE, netName_ = XCB_ATOM_NONE;
    std::uint32_t serial_ = 0;
};

// Real key events through the X server's test extension, to the window with the focus.
void Keys(const std::string& keys) {
    ChildProcess xdotool("/usr/bin/env", {"xdotool", "key", "--clearmodifiers", keys});
    ASSERT_EQ(xdotool.Wait(10), 0) << "xdotool key " << keys;
}

TEST(MnemonicKeys, EveryRunCommandReachesTheDeviceAtTheNextTick) {
    TempDir dir;
    fs::create_directories(dir.Path() / "config" / "QRT701");
    // A later start (no splash), roles as at the first start, no countdown.
    std::ofstream(dir.Path() / "config" / "QRT701" / "QRT701.ini") << "[Settings]\n"
                                                                      "data00=120000\n"
                                                                      "data02=100010001\n";
    const std::string link = (dir / "dev").string();
    const std::string raw = (dir / "dev.raw").string();
    ChildProcess device(QRT7_DEVSIM_BIN,
                        {"--link", link, "--raw", raw, "--log", (dir / "dev.log").string(), "--step"});
    ASSERT_TRUE(test::WaitUntil([&] { return fs::exists(link); }, 5));

    std::map<std::string, std::string> env{{"XDG_CONFIG_HOME", (dir / "config").string()},
                                           {"HOME", dir.Path().string()},
                                           {"XDG_RUNTIME_DIR", dir.Path().string()},
                                           {"QT_QPA_PLATFORM", "xcb"},
                                           {"QRT701_SOUND_DIR", (dir / "no-sounds").string()}};
    for (int com = 1; com <= 16; ++com)
        env["QRT701_COM" + std::to_string(com)] = com == 5 ? link : (dir / "missing").string();
    ChildProcess program(QRT701_BIN, {"+c05", "-w"}, env, true);

    XServer x;
    ASSERT_TRUE(x.Connected()) << "no X server at $DISPLAY";
    const xcb_window_t window = x.WaitForWindow("Arvex Zeitmessung", 30);
    ASSERT_NE(window, XCB_WINDOW_NONE) << program.Transcript();

    // Connected: the device has the connection sequence (probe, times, state, light, roles).
    auto commands = [&] { return WithoutFrames(Device::BytesFromPc(raw)); };
    const std::vector<int> connection{255, 240, 0, 241, 0, 232, 1, 238, 1, 233, 57};
    test::WaitUntil([&] { return commands().size() >= connection.size(); }, 10);
    ASSERT_EQ(commands(), connection);
    // The program counts a device that stays silent for a second as lost ("err"): the test keeps
    // ticking. A tick in a phase that does not change sends nothing.
    device.Type("tick 1");

    x.Focus(window);
    ASSERT_TRUE(x.Ping(window));

    struct Step {
        const char* keys;
        std::vector<int> command; // what the device gets, frames left out
        bool tick;                // the state report goes out at the next tick; a reset at once
    };
    const Step steps[] = {
        {"alt+f", {238, 2, 232, 0}, true},           // "&Freigabe": released
        {"alt+t", {238, 1, 232, 2}, true},           // "S&tart": running
        {"alt+b", {232, 4}, true},                   // "&Break": paused
        {"alt+n", {238, 1, 232, 2}, true},           // "Co&nt.": running
        {"alt+p", {232, 0}, true},                   // "Sto&pp": finished
        {"alt+r", {232, 1, 238, 1, 233, 57}, false}, // "&Reset": the reset commands at once
        {"alt+f", {238, 2, 232, 0}, true},
        {"alt+t", {238, 1, 232, 2}, true},
        {"alt+z", {232, 0}, true}, // "&Z-Stopp": finished
    };
    for (const Step& step : steps) {
        device.Type("tick 1"); // sent before the key: it cannot carry the key's command
        const std::size_t before = commands().size();
        Keys(step.keys);
        ASSERT_TRUE(x.Ping(window)) << step.keys;
        if (step.tick)
            device.Type("tick 1");
        test::WaitUntil([&] { return commands().size() >= before + step.command.size(); }, 3);
        const std::vector<int> now = commands();
        const std::vector<int> after(now.begin() + static_cast<long>(std::min(before, now.size())),
                                     now.end());
        ASSERT_EQ(after, step.command) << step.keys << (step.tick ? " at the next tick" : " at once");
    }
    // Each key acted once: nothing more went out.
    device.Type("tick 1");
    ASSERT_TRUE(x.Ping(window));
    device.Type("tick 1");
    EXPECT_EQ(program.Terminate(), 0) << program.Transcript();
    const std::vector<int> all = commands();
    EXPECT_EQ(all.size(), connection.size() + 4 + 4 + 2 + 4 + 2 + 6 + 4 + 4 + 2);
}

} // namespace
} // namespace qrt::smoke

int main(int argc, char** argv) {
    if (!qrt::smoke::HaveXdotool()) {
        std::printf("xdotool is missing: skipped (scripts/install-deps installs it)\n");
        return 77;
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
