// verrano-startbench: measures one start of a windowed program on the X
// display of $DISPLAY, the way a player sees it.
//
//   verrano-startbench [--settle S] [--idle S] TITLE PROGRAM [ARGS...]
//
// It starts PROGRAM, waits until the program's window titled TITLE is mapped,
// lets it settle, watches it idle, then closes the window as its close button
// does (the window manager's WM_DELETE_WINDOW message) and waits for the
// process to end. It prints one line of figures:
//
//   map_ms cpu_ms peak_kb idle_pct wakeups_per_s quit_ms
//
//   map_ms         wall time from exec until the window is mapped
//   cpu_ms         CPU time (user + system, all threads) used until then
//   peak_kb        the process's peak resident memory (VmHWM), read at the
//                  end of the idle time
//   idle_pct       CPU used over the idle time, in percent of one core
//   wakeups_per_s  the process's context switches per second over the idle
//                  time: a timer that fires shows here even when its work is
//                  too small for the CPU figure
//   quit_ms        wall time from the close message until the process ended
//
// Exit status 0 when every figure was taken; a message on stderr otherwise.

#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <sstream>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

double NowMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void SleepMs(double ms)
{
    timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(static_cast<long long>(ms * 1e6) % 1000000000)};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// User and system time of the whole process, threads that ended included, in
// milliseconds (clock-tick resolution).
double ProcessCpuMs(pid_t pid)
{
    const std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    const size_t close = stat.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    unsigned long long utime = 0;
    unsigned long long stime = 0;
    // Fields after the name start with the state (field 3); utime is field 14.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14)
            utime = std::stoull(field);
        if (i == 15)
            stime = std::stoull(field);
    }
    return (utime + stime) * 1000.0 / sysconf(_SC_CLK_TCK);
}

struct ThreadUse {
    double cpuNs = 0;   // time on a CPU, nanoseconds
    unsigned long long switches = 0;
};

// Each live thread's use so far, by thread id.
std::map<std::string, ThreadUse> Threads(pid_t pid)
{
    std::map<std::string, ThreadUse> threads;
    const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
    DIR* dir = opendir(tasks.c_str());
    if (dir == nullptr)
        return threads;
    while (dirent* entry = readdir(dir)) {
        if (entry->d_name[0] == '.')
            continue;
        const std::string base = tasks + "/" + entry->d_name;
        ThreadUse& use = threads[entry->d_name];
        std::istringstream sched(ReadFile(base + "/schedstat"));
        sched >> use.cpuNs;
        std::istringstream status(ReadFile(base + "/status"));
        std::string line;
        while (std::getline(status, line))
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 || line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                use.switches += std::stoull(line.substr(line.find(':') + 1));
    }
    closedir(dir);
    return threads;
}

// What the threads used between two looks: a thread that is new counts from
// its start; one that ended in between (an idle pool thread that expired)
// counts for nothing.
ThreadUse UsedBetween(const std::map<std::string, ThreadUse>& before, const std::map<std::string, ThreadUse>& after)
{
    ThreadUse used;
    for (const auto& [tid, now] : after) {
        const auto then = before.find(tid);
        const ThreadUse start = then != before.end() ? then->second : ThreadUse{};
        used.cpuNs += std::max(0.0, now.cpuNs - start.cpuNs);
        used.switches += now.switches >= start.switches ? now.switches - start.switches : 0;
    }
    return used;
}

long PeakKb(pid_t pid)
{
    std::istringstream status(ReadFile("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

class Display {
public:
    Display()
    {
        conn_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(conn_) != 0)
            return;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(conn_)).data->root;
        wmName_ = Atom("_NET_WM_NAME");
        utf8_ = Atom("UTF8_STRING");
        wmPid_ = Atom("_NET_WM_PID");
        protocols_ = Atom("WM_PROTOCOLS");
        deleteWindow_ = Atom("WM_DELETE_WINDOW");
        Listen(root_, XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY);
        xcb_flush(conn_);
    }
    ~Display()
    {
        if (conn_ != nullptr)
            xcb_disconnect(conn_);
    }
    bool Ok() const { return conn_ != nullptr && xcb_connection_has_error(conn_) == 0; }

    // Waits until a window of process pid titled title is mapped; 0 when the
    // deadline passed or the process ended.
    xcb_window_t WaitForMap(pid_t pid, const std::string& title, double deadlineMs)
    {
        while (NowMs() < deadlineMs) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited_ = true;
                return 0;
            }
            pollfd p{xcb_get_file_descriptor(conn_), POLLIN, 0};
            poll(&p, 1, 20);
            while (xcb_generic_event_t* event = xcb_poll_for_event(conn_)) {
                xcb_window_t mapped = 0;
                switch (event->response_type & 0x7F) {
                case XCB_CREATE_NOTIFY: {
                    const auto* e = reinterpret_cast<xcb_create_notify_event_t*>(event);
                    // Follow every new top-level window; a window manager
                    // moves the program's windows into frames of its own.
                    Listen(e->window, XCB_EVENT_MASK_STRUCTURE_NOTIFY);
                    xcb_flush(conn_);
                    if (IsMapped(e->window))
                        mapped = e->window;
                    break;
                }
                case XCB_MAP_NOTIFY:
                    mapped = reinterpret_cast<xcb_map_notify_event_t*>(event)->window;
                    break;
                default:
                    break;
                }
                free(event);
                if (mapped != 0 && Pid(mapped) == pid && Title(mapped) == title)
                    return mapped;
            }
            if (xcb_connection_has_error(conn_) != 0)
                return 0;
        }
        return 0;
    }

    // What the window manager sends when the window's close button is clicked.
    void Close(xcb_window_t window)
    {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = protocols_;
        message.data.data32[0] = deleteWindow_;
        message.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(conn_, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char*>(&message));
        xcb_flush(conn_);
    }

    // True when a window manager has put the window into a frame.
    bool Framed(xcb_window_t window)
    {
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(conn_, xcb_query_tree(conn_, window), nullptr);
        if (tree == nullptr)
            return false;
        const bool framed = tree->parent != root_;
        free(tree);
        return framed;
    }

    bool Exited() const { return exited_; }

private:
    xcb_atom_t Atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(conn_, xcb_intern_atom(conn_, 0, static_cast<uint16_t>(strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        free(reply);
        return atom;
    }

    void Listen(xcb_window_t window, uint32_t mask)
    {
        xcb_change_window_attributes(conn_, window, XCB_CW_EVENT_MASK, &mask);
    }

    bool IsMapped(xcb_window_t window)
    {
        xcb_get_window_attributes_reply_t* a =
            xcb_get_window_attributes_reply(conn_, xcb_get_window_attributes(conn_, window), nullptr);
        const bool mapped = a != nullptr && a->map_state != XCB_MAP_STATE_UNMAPPED;
        free(a);
        return mapped;
    }

    std::string Property(xcb_window_t window, xcb_atom_t property, xcb_atom_t type)
    {
        xcb_get_property_reply_t* reply =
            xcb_get_property_reply(conn_, xcb_get_property(conn_, 0, window, property, type, 0, 1024), nullptr);
        std::string value;
        if (reply != nullptr && reply->type != XCB_ATOM_NONE)
            value.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                         static_cast<size_t>(xcb_get_property_value_length(reply)));
        free(reply);
        return value;
    }

    std::string Title(xcb_window_t window)
    {
        std::string title = Property(window, wmName_, utf8_);
        return title.empty() ? Property(window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING) : title;
    }

    pid_t Pid(xcb_window_t window)
    {
        const std::string value = Property(window, wmPid_, XCB_ATOM_CARDINAL);
        uint32_t pid = 0;
        if (value.size() >= sizeof pid)
            memcpy(&pid, value.data(), sizeof pid);
        return static_cast<pid_t>(pid);
    }

    xcb_connection_t* conn_ = nullptr;
    xcb_window_t root_ = 0;
    xcb_atom_t wmName_ = 0, utf8_ = 0, wmPid_ = 0, protocols_ = 0, deleteWindow_ = 0;
    bool exited_ = false;
};

int Usage()
{
    std::fprintf(stderr, "usage: verrano-startbench [--settle SECONDS] [--idle SECONDS] TITLE PROGRAM [ARGS...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    double settleS = 3;
    double idleS = 10;
    int i = 1;
    for (; i + 1 < argc && std::strncmp(argv[i], "--", 2) == 0; i += 2) {
        if (std::strcmp(argv[i], "--settle") == 0)
            settleS = std::atof(argv[i + 1]);
        else if (std::strcmp(argv[i], "--idle") == 0)
            idleS = std::atof(argv[i + 1]);
        else
            return Usage();
    }
    if (argc - i < 2)
        return Usage();
    const std::string title = argv[i];
    char** program = argv + i + 1;

    Display display;
    if (!display.Ok()) {
        std::fprintf(stderr, "verrano-startbench: cannot open the X display\n");
        return 1;
    }

    const double start = NowMs();
    const pid_t pid = fork();
    if (pid < 0)
        return 1;
    if (pid == 0) {
        execvp(program[0], program);
        std::perror(program[0]);
        _exit(127);
    }

    const xcb_window_t window = display.WaitForMap(pid, title, start + 60000);
    const double mapMs = NowMs() - start;
    const double cpuMs = ProcessCpuMs(pid);
    if (window == 0) {
        std::fprintf(stderr, "verrano-startbench: %s\n",
                     display.Exited() ? "the program ended before its window was mapped"
                                      : "no window of that title was mapped within a minute");
        if (!display.Exited()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        return 1;
    }
    if (!display.Framed(window))
        std::fprintf(stderr, "verrano-startbench: note: no window manager framed the window\n");

    SleepMs(settleS * 1000);
    const auto before = Threads(pid);
    const double idleStart = NowMs();
    SleepMs(idleS * 1000);
    const ThreadUse used = UsedBetween(before, Threads(pid));
    const double idleMs = NowMs() - idleStart;
    const long peakKb = PeakKb(pid);
    const double idlePct = used.cpuNs / 1e6 / idleMs * 100;
    const double wakeups = used.switches / (idleMs / 1000);

    const double closeAt = NowMs();
    display.Close(window);
    int status = 0;
    double quitMs = -1;
    while (NowMs() - closeAt < 30000) {
        if (waitpid(pid, &status, WNOHANG) == pid) {
            quitMs = NowMs() - closeAt;
            break;
        }
        SleepMs(1);
    }
    if (quitMs < 0) {
        std::fprintf(stderr, "verrano-startbench: the program did not end within 30 s of the close\n");
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return 1;
    }
    std::printf("%.0f %.0f %ld %.2f %.1f %.0f\n", mapMs, cpuMs, peakKb, idlePct, wakeups, quitMs);
    return 0;
}
