// Times starts to the window mapped on a real X server: each command is started in
// turn, run by run (the order rotating), from just before its process is made to the
// X server's MapNotify of its first top-level window (the window manager's frame, or
// the window itself without one). Then reads the process's resident memory once it
// has idled, and ends it with SIGTERM. Prints min/median/max of each command's start
// and resident memory, and of its start's ratio to the first command's (the reference)
// and, from the third on, to the one before it, in the same run.
//   bench_window_start <runs> <name> <command line> [<name> <command line>]...
// A command line is split at blanks. DISPLAY names the X server.
#include <xcb/xcb.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

constexpr int MapTimeoutMs = 60000;
// Long enough for the window's work after its first paint.
constexpr int IdleMs = 2000;

double nowMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

struct Side
{
    std::string name;
    std::vector<std::string> arguments;
    std::vector<double> starts, residents, ratios, ratiosToPrevious;
};

double residentMb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    return -1;
}

// Waits for the MapNotify of a top-level window that is not override-redirect.
bool waitForMap(xcb_connection_t *x)
{
    const double until = nowMs() + MapTimeoutMs;
    pollfd fd{xcb_get_file_descriptor(x), POLLIN, 0};
    for (;;) {
        while (xcb_generic_event_t *event = xcb_poll_for_event(x)) {
            const bool mapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY
                && !reinterpret_cast<xcb_map_notify_event_t *>(event)->override_redirect;
            std::free(event);
            if (mapped)
                return true;
        }
        if (xcb_connection_has_error(x))
            return false;
        const int left = int(until - nowMs());
        if (left <= 0)
            return false;
        poll(&fd, 1, left);
    }
}

void discardEvents(xcb_connection_t *x)
{
    xcb_flush(x);
    while (xcb_generic_event_t *event = xcb_poll_for_event(x))
        std::free(event);
}

bool startOnce(xcb_connection_t *x, Side &side, double &startMs)
{
    std::vector<char *> argv;
    for (std::string &argument : side.arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    discardEvents(x);
    pid_t pid = 0;
    const double before = nowMs();
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(errno));
        return false;
    }
    const bool mapped = waitForMap(x);
    startMs = nowMs() - before;
    if (mapped) {
        usleep(IdleMs * 1000);
        side.residents.push_back(residentMb(pid));
    } else {
        std::fprintf(stderr, "%s: no window mapped\n", side.name.c_str());
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    return mapped;
}

void printSpread(const std::string &name, std::vector<double> values, const char *unit)
{
    if (values.empty())
        return;
    std::sort(values.begin(), values.end());
    std::printf("%-34s %10.2f %10.2f %10.2f %s\n", name.c_str(), values.front(), values[(values.size() - 1) / 2],
                values.back(), unit);
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 4 || argc % 2 != 0) {
        std::fprintf(stderr, "usage: bench_window_start <runs> <name> <command line> [<name> <command line>]...\n");
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    std::vector<Side> sides;
    for (int i = 2; i + 1 < argc; i += 2) {
        Side side{argv[i], {}, {}, {}, {}, {}};
        std::istringstream words(argv[i + 1]);
        for (std::string word; words >> word;)
            side.arguments.push_back(word);
        sides.push_back(side);
    }
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(x)) {
        std::fprintf(stderr, "cannot reach the X server (DISPLAY)\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (xcb_generic_error_t *error = xcb_request_check(x, xcb_change_window_attributes_checked(x, root, XCB_CW_EVENT_MASK, &mask))) {
        std::free(error);
        std::fprintf(stderr, "cannot watch the root window\n");
        return 1;
    }
    for (int run = 0; run < runs; ++run) {
        std::vector<double> starts(sides.size(), 0);
        for (size_t turn = 0; turn < sides.size(); ++turn) {
            const size_t index = (turn + size_t(run)) % sides.size();
            if (!startOnce(x, sides[index], starts[index]))
                return 1;
        }
        for (size_t index = 0; index < sides.size(); ++index) {
            sides[index].starts.push_back(starts[index]);
            sides[index].ratios.push_back(starts[index] / starts[0]);
            if (index > 1)
                sides[index].ratiosToPrevious.push_back(starts[index] / starts[index - 1]);
        }
    }
    std::printf("%-34s %10s %10s %10s\n", "figure (runs alternating)", "min", "median", "max");
    for (const Side &side : sides) {
        printSpread("start to mapped, " + side.name, side.starts, "ms");
        if (&side != &sides.front())
            printSpread("  ratio to " + sides.front().name, side.ratios, "x");
        if (!side.ratiosToPrevious.empty())
            printSpread("  ratio to " + (&side - 1)->name, side.ratiosToPrevious, "x");
        printSpread("  resident after 2 s idle", side.residents, "MB");
    }
    xcb_disconnect(x);
    return 0;
}
