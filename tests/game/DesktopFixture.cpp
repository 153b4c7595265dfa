/*
 * Runs the staged program as a process of its own on a private X server and drives it from
 * outside, through X requests, the session protocol and Unix signals. The display's name is kept
 * only once the server accepts a connection, and each window operation opens a short connection,
 * finds the window by its title and waits for a reply before leaving. The session manager has no
 * thread: its callbacks run inside ProcessUntil and set flags in the shared State, which the
 * waiting caller tests. WaitForClient must therefore succeed before a save or a quit can reach the
 * program.
 */
#include "tests/game/DesktopFixture.h"

#include "tests/TestSupport.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTimer>
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <poll.h>
#include <signal.h>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

// ---- The X server --------------------------------------------------------------

namespace {

// One connection for the length of a scope. xcb_connect returns an object even when it fails, so
// Ok() has to be asked before use, and the disconnect is due in both cases.
struct Connection {
    explicit Connection(const QString& display) : c(xcb_connect(display.toLocal8Bit().constData(), nullptr)) {}
    ~Connection() { xcb_disconnect(c); }
    bool Ok() const { return xcb_connection_has_error(c) == 0; }
    xcb_connection_t* c;
};

} // namespace

// A failure on any path leaves name_ empty, which is how Running() learns of it; the constructor
// reports nothing itself.
PrivateDisplay::PrivateDisplay()
{
    // Xvfb picks a free display and tells its number on the given descriptor.
    // It must not reset when its last client leaves: the test's own brief
    // connections would make it refuse the program's meanwhile.
    server_.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), QStringLiteral("1280x1024x24"),
                                           QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                           QStringLiteral("-noreset")});
    if (!server_.waitForStarted(10000))
        return;
    // A read may end before the line does, so the pieces are gathered until the newline. The loop
    // gives up after 20 seconds, or as soon as the server has ended.
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    while (!number.contains('\n') && clock.elapsed() < 20000 && server_.state() == QProcess::Running) {
        server_.waitForReadyRead(200);
        number += server_.readAllStandardOutput();
    }
    // Without the newline the number could be cut short, 1 instead of 12, and name another
    // display. A whole "12\n" is trimmed and becomes ":12".
    if (!number.contains('\n'))
        return;
    // The server may tell its number before it takes connections.
    const QString name = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    if (PollUntil([&name] { return Connection(name).Ok(); }, 20))
        name_ = name;
}

PrivateDisplay::~PrivateDisplay() { Kill(); }

// May be called twice: after a test has killed the server, the destructor finds nothing running.
// name_ stays set, and Running() turns false through the process state.
void PrivateDisplay::Kill()
{
    if (server_.state() == QProcess::NotRunning)
        return;
    server_.kill();
    // The wait lets QProcess take note of the end, so that state() is up to date for whoever asks
    // next.
    server_.waitForFinished(10000);
}

namespace {

// Reads at most 256 units of four bytes, 1024 bytes, of the title in whatever type it is stored. A
// window without a title, or one that went away since it was listed, gives an empty array.
QByteArray WindowTitle(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_get_property_cookie_t cookie =
        xcb_get_property(c, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 256);
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr);
    if (reply == nullptr)
        return {};
    // QByteArray copies the bytes, which lie inside the reply and go with it.
    const QByteArray title(static_cast<const char*>(xcb_get_property_value(reply)),
                           xcb_get_property_value_length(reply));
    std::free(reply);
    return title;
}

// Viewable means mapped with all its ancestors mapped. No reply, as for a window closed meanwhile,
// counts as not shown.
bool Viewable(xcb_connection_t* c, xcb_window_t window)
{
    xcb_get_window_attributes_reply_t* reply =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool viewable = reply != nullptr && reply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(reply);
    return viewable;
}

// The atom of that name; XCB_NONE when the server does not know it.
xcb_atom_t Atom(xcb_connection_t* c, const char* name)
{
    // The 1 asks for the atom only if it exists, so that looking a name up does not create it.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply != nullptr ? reply->atom : XCB_NONE;
    std::free(reply);
    return atom;
}

// One unit of the property is enough, because only the type is looked at: the server answers with
// type None for a property the window lacks.
bool HasIcon(xcb_connection_t* c, xcb_window_t window)
{
    const xcb_atom_t atom = Atom(c, "_NET_WM_ICON");
    if (atom == XCB_NONE)
        return false;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
    const bool has = reply != nullptr && reply->type != XCB_NONE;
    std::free(reply);
    return has;
}

// The shown top-level window of that title; 0 when there is none.
xcb_window_t FindWindow(xcb_connection_t* c, const QString& title)
{
    // Only the root's direct children are searched. That is where a top-level window stays while
    // no window manager puts it into a frame of its own.
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr);
    if (tree == nullptr)
        return 0;
    xcb_window_t found = 0;
    const xcb_window_t* children = xcb_query_tree_children(tree);
    // The children come in stacking order from the bottom up and the first match ends the search,
    // so of two shown windows with the same title the lower one is found.
    for (int i = 0; i < xcb_query_tree_children_length(tree) && found == 0; ++i)
        if (WindowTitle(c, children[i]) == title.toUtf8() && Viewable(c, children[i]))
            found = children[i];
    std::free(tree);
    return found;
}

// The server's table is flat, with keysyms_per_keycode entries for each key from min_keycode on.
// With a minimum of 8 and seven entries a key, a match at index 15 is k = 2, key code 10. Any
// column counts, so a shifted symbol gives its key but not the modifier it needs. 0 means that no
// key has the symbol.
xcb_keycode_t KeycodeOf(xcb_connection_t* c, uint32_t keysym)
{
    const xcb_setup_t* setup = xcb_get_setup(c);
    const int count = setup->max_keycode - setup->min_keycode + 1;
    xcb_get_keyboard_mapping_reply_t* map =
        xcb_get_keyboard_mapping_reply(c, xcb_get_keyboard_mapping(c, setup->min_keycode, count), nullptr);
    if (map == nullptr)
        return 0;
    const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
    xcb_keycode_t code = 0;
    for (int k = 0; k < count && code == 0; ++k)
        for (int s = 0; s < map->keysyms_per_keycode; ++s)
            if (syms[k * map->keysyms_per_keycode + s] == keysym)
                code = static_cast<xcb_keycode_t>(setup->min_keycode + k);
    std::free(map);
    return code;
}

} // namespace

// Asks the server anew on each call, so a test can poll it while the window and then its icon
// appear.
bool PrivateDisplay::HasWindow(const QString& windowTitle, bool withIcon)
{
    const Connection x(name_);
    if (!x.Ok())
        return false;
    const xcb_window_t window = FindWindow(x.c, windowTitle);
    return window != 0 && (!withIcon || HasIcon(x.c, window));
}

bool PrivateDisplay::CloseWindow(const QString& windowTitle)
{
    const Connection x(name_);
    if (!x.Ok())
        return false;
    const xcb_window_t window = FindWindow(x.c, windowTitle);
    const xcb_atom_t protocols = Atom(x.c, "WM_PROTOCOLS");
    const xcb_atom_t deleteWindow = Atom(x.c, "WM_DELETE_WINDOW");
    // An atom unknown to the server has been interned by no client, so the window cannot have
    // asked for this message.
    if (window == 0 || protocols == XCB_NONE || deleteWindow == XCB_NONE)
        return false;
    // What a window manager sends when its close box is clicked.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = protocols;
    message.data.data32[0] = deleteWindow;
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server sends the message to the client that created the window,
    // whatever events it has selected.
    xcb_send_event(x.c, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
    // A reply comes once the server has handled what went before: the
    // message is on its way before this connection closes.
    xcb_get_input_focus_reply_t* reply = xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr);
    std::free(reply);
    return reply != nullptr;
}

// True means that the server has handled the key, not that the program has acted on it; a caller
// still has to wait for the effect.
bool PrivateDisplay::PressKey(const QString& windowTitle, uint32_t keysym)
{
    const Connection x(name_);
    if (!x.Ok())
        return false;
    const xcb_window_t window = FindWindow(x.c, windowTitle);
    const xcb_keycode_t code = KeycodeOf(x.c, keysym);
    if (window == 0 || code == 0)
        return false;
    // The keyboard's own path through the server: with no window manager the
    // keys go to the window under the pointer, so the pointer moves to the
    // window's middle first. (A key event sent to the window instead, with
    // SendEvent, reaches the program only now and then.)
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x.c)).data->root;
    xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(x.c, xcb_get_geometry(x.c, window), nullptr);
    if (size == nullptr)
        return false;
    // Pointer motion is given in the root window's coordinates. A window of 640 x 480 at 100, 50
    // has its middle at 420, 290.
    xcb_translate_coordinates_reply_t* middle = xcb_translate_coordinates_reply(
        x.c, xcb_translate_coordinates(x.c, window, root, static_cast<int16_t>(size->width / 2),
                                       static_cast<int16_t>(size->height / 2)),
        nullptr);
    std::free(size);
    if (middle == nullptr)
        return false;
    // The 0 after the event type makes the motion absolute. Requests of one connection are handled
    // in order, so the pointer is in place before the key goes down.
    xcb_test_fake_input(x.c, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root, middle->dst_x, middle->dst_y, 0);
    std::free(middle);
    // The release has to follow, or the server would hold the key down for all its clients and
    // could repeat it.
    for (const uint8_t type : {uint8_t{XCB_KEY_PRESS}, uint8_t{XCB_KEY_RELEASE}})
        xcb_test_fake_input(x.c, type, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    // A round trip: the server has carried the key out before this connection ends.
    xcb_get_input_focus_reply_t* done = xcb_get_input_focus_reply(x.c, xcb_get_input_focus(x.c), nullptr);
    std::free(done);
    return done != nullptr;
}

// ---- The session manager ---------------------------------------------------------

struct TestSessionManager::State {
    // What SIGPIPE did before, put back by the destructor.
    void (*oldPipeHandler)(int) = SIG_DFL;
    int listenCount = 0;
    IceListenObj* listeners = nullptr;
    // The transport connection, accepted first. client is the session protocol's side of it, which
    // NewClient fills in later while messages are processed.
    IceConn ice = nullptr;
    SmsConn client = nullptr;
    bool registered = false;
    // saveDone says that an answer came, saveSucceeded what it was, so a refused save ends the
    // wait as well.
    bool saveDone = false;
    bool saveSucceeded = false;
    // Once set, ProcessUntil returns false unless its condition holds already.
    bool closed = false;
};

namespace {

Bool AnyHost(char* /*hostName*/) { return True; }

// A connection that breaks ends no process here (the library's default would exit).
void IgnoreIoError(IceConn) {}

// The callback owns previousId and drops it, as every client gets a new ID here. registered, which
// WaitForClient looks at, turns true only after the reply has been made.
Status RegisterClient(SmsConn client, SmPointer data, char* previousId)
{
    std::free(previousId);
    auto* s = static_cast<TestSessionManager::State*>(data);
    char* id = SmsGenerateClientID(client);
    const Status ok = SmsRegisterClientReply(client, id);
    std::free(id);
    s->registered = ok != 0;
    return ok;
}

void SaveYourselfDone(SmsConn, SmPointer data, Bool success)
{
    auto* s = static_cast<TestSessionManager::State*>(data);
    s->saveDone = true;
    s->saveSucceeded = success != 0;
}

// The reasons belong to the callback; SmFreeReasons releases the strings and their array.
void CloseConnection(SmsConn, SmPointer data, int count, char** reasons)
{
    SmFreeReasons(count, reasons);
    static_cast<TestSessionManager::State*>(data)->closed = true;
}

// The callback owns the properties and the array around them. Nothing here keeps them, so they are
// released unread.
void SetProperties(SmsConn, SmPointer, int count, SmProp** props)
{
    for (int i = 0; i < count; ++i)
        SmFreeProperty(props[i]);
    std::free(props);
}

void DeleteProperties(SmsConn, SmPointer, int count, char** names)
{
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

// A client waits for this reply, so it gets an empty list rather than none.
void GetProperties(SmsConn client, SmPointer) { SmsReturnProperties(client, 0, nullptr); }
// Granted at once: with a single client there is no queue for the user's attention.
void InteractRequest(SmsConn client, SmPointer, int) { SmsInteract(client); }
void InteractDone(SmsConn, SmPointer, Bool) {}
void SaveYourselfRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
// Phase two normally waits until the other clients have finished phase one; here there are no
// others.
void SaveYourselfPhase2Request(SmsConn client, SmPointer) { SmsSaveYourselfPhase2(client); }

// Called while messages are processed, when the program opens the session protocol. Each callback
// filled in needs its bit in the mask, and data, the shared State, goes with every one of them.
// The nonzero result accepts the client.
Status NewClient(SmsConn client, SmPointer data, unsigned long* mask, SmsCallbacks* callbacks, char** /*failure*/)
{
    auto* s = static_cast<TestSessionManager::State*>(data);
    s->client = client;
    std::memset(callbacks, 0, sizeof *callbacks);
    callbacks->register_client = {RegisterClient, data};
    callbacks->interact_request = {InteractRequest, data};
    callbacks->interact_done = {InteractDone, data};
    callbacks->save_yourself_request = {SaveYourselfRequest, data};
    callbacks->save_yourself_phase2_request = {SaveYourselfPhase2Request, data};
    callbacks->save_yourself_done = {SaveYourselfDone, data};
    callbacks->close_connection = {CloseConnection, data};
    callbacks->set_properties = {SetProperties, data};
    callbacks->delete_properties = {DeleteProperties, data};
    callbacks->get_properties = {GetProperties, data};
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask | SmsSaveYourselfDoneProcMask |
            SmsCloseConnectionProcMask | SmsSetPropertiesProcMask | SmsDeletePropertiesProcMask |
            SmsGetPropertiesProcMask;
    return 1;
}

} // namespace

TestSessionManager::TestSessionManager() : state_(std::make_unique<State>())
{
    // A write to a program that has gone fails instead of ending this process.
    state_->oldPipeHandler = std::signal(SIGPIPE, SIG_IGN);
    IceSetIOErrorHandler(IgnoreIoError);
    char error[256] = {};
    if (SmsInitialize("Verrano tests", "1.0", NewClient, state_.get(), AnyHost, sizeof error, error) == 0)
        return;
    // Either early return leaves address_ empty, and Listening() is then false. The session
    // protocol is set up before listening starts, so a connection finds it ready.
    if (IceListenForConnections(&state_->listenCount, &state_->listeners, sizeof error, error) == 0)
        return;
    for (int i = 0; i < state_->listenCount; ++i)
        IceSetHostBasedAuthProc(state_->listeners[i], AnyHost);
    // All the listeners' addresses in one string, separated by commas. The library allocates it
    // and the caller frees it.
    char* ids = IceComposeNetworkIdList(state_->listenCount, state_->listeners);
    address_ = QString::fromLocal8Bit(ids);
    std::free(ids);
}

TestSessionManager::~TestSessionManager()
{
    // Taken down from the top: the session protocol, the connection it runs on, then the
    // listeners.
    if (state_->client != nullptr)
        SmsCleanUp(state_->client);
    if (state_->ice != nullptr)
        IceCloseConnection(state_->ice);
    if (state_->listeners != nullptr)
        IceFreeListenObjs(state_->listenCount, state_->listeners);
    // The local socket's file stays behind the listener: "local/host:/tmp/.ICE-unix/N".
    for (const QString& id : address_.split(QLatin1Char(',')))
        if (id.startsWith(QStringLiteral("local/")))
            QFile::remove(id.mid(id.indexOf(QLatin1Char(':')) + 1));
    // Last, because closing the connection can still write to a program that has gone.
    std::signal(SIGPIPE, state_->oldPipeHandler);
}

// The one place where the program's messages are read. True as soon as done() holds, even before
// anything is read; false when the time is up or the connection has ended.
bool TestSessionManager::ProcessUntil(const std::function<bool()>& done, double seconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        const qint64 left = static_cast<qint64>(seconds * 1000) - clock.elapsed();
        if (left <= 0 || state_->closed)
            return false;
        // Until a connection is accepted all listeners are watched, afterwards that connection
        // alone, so a second program is not taken.
        std::vector<pollfd> fds;
        if (state_->ice != nullptr)
            fds.push_back({IceConnectionNumber(state_->ice), POLLIN, 0});
        else
            for (int i = 0; i < state_->listenCount; ++i)
                fds.push_back({IceGetListenConnectionNumber(state_->listeners[i]), POLLIN, 0});
        // 0 is a timeout, a negative value an error such as an interrupting signal; both lead back
        // to the tests at the top. The wait is capped at 200 ms, so done() is asked again even
        // when nothing arrives.
        if (poll(fds.data(), fds.size(), static_cast<int>(std::min<qint64>(left, 200))) <= 0)
            continue;
        if (state_->ice == nullptr) {
            for (size_t i = 0; i < fds.size() && state_->ice == nullptr; ++i) {
                if ((fds[i].revents & POLLIN) == 0)
                    continue;
                IceAcceptStatus status;
                state_->ice = IceAcceptConnection(state_->listeners[i], &status);
            }
            // The accepted connection has its handshake still to do, which later rounds carry on
            // through IceProcessMessages.
            continue;
        }
        if (IceProcessMessages(state_->ice, nullptr, nullptr) != IceProcessMessagesSuccess)
            state_->closed = true;
    }
    return true;
}

bool TestSessionManager::WaitForClient(double seconds)
{
    return ProcessUntil([this] { return state_->registered; }, seconds);
}

bool TestSessionManager::SaveYourself(bool shutdown, double seconds)
{
    if (state_->client == nullptr)
        return false;
    // Cleared first, or the answer to an earlier save would end this wait at once.
    state_->saveDone = false;
    // SmInteractStyleNone tells the program to ask its user nothing, since no one would answer.
    SmsSaveYourself(state_->client, SmSaveBoth, shutdown ? True : False, SmInteractStyleNone, False);
    return ProcessUntil([this] { return state_->saveDone; }, seconds) && state_->saveSucceeded;
}

// Only sends the message. The program's end is to be awaited with RealProgram::WaitFinished.
void TestSessionManager::Die()
{
    if (state_->client != nullptr)
        SmsDie(state_->client);
}

// ---- The program ---------------------------------------------------------------

RealProgram::RealProgram(const QString& home, const QString& display, const QString& sessionManager)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/config"));
    // The XDG rules want the runtime folder open to its owner alone.
    QFile::setPermissions(runtime_.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), display);
    // Both may be inherited from the desktop the tests run on. Left in place, they could lead the
    // program to the real display or the real session.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("SESSION_MANAGER"));
    if (!sessionManager.isEmpty())
        env.insert(QStringLiteral("SESSION_MANAGER"), sessionManager);
    process_.setProcessEnvironment(env);
    process_.start(QStringLiteral(VERRANO_STAGE_DIR "/verrano"), {});
    started_ = process_.waitForStarted(10000);
}

// Ends a program still running before the members go, among them the runtime folder it uses.
RealProgram::~RealProgram()
{
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(10000);
    }
}

// processId() is 0 when nothing runs, and kill() with 0 would signal the test's own process group.
void RealProgram::Signal(int signal)
{
    if (process_.state() == QProcess::Running)
        ::kill(static_cast<pid_t>(process_.processId()), signal);
}

// The state is asked first because waitForFinished returns false for a process that has already
// ended.
bool RealProgram::WaitFinished(double seconds)
{
    return process_.state() == QProcess::NotRunning || process_.waitForFinished(static_cast<int>(seconds * 1000));
}

// NormalExit rules out an end by a signal, where the exit code means nothing.
bool RealProgram::EndedNormally(int exitCode) const
{
    return process_.state() == QProcess::NotRunning && process_.exitStatus() == QProcess::NormalExit &&
           process_.exitCode() == exitCode;
}

// Reading empties the process's buffer, so errors_ gathers the pieces and each call returns
// everything written so far.
QByteArray RealProgram::Errors()
{
    errors_ += process_.readAllStandardError();
    return errors_;
}
