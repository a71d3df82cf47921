// Start-up benchmark: time from starting a process to its main window's first painted
// expose, and its peak memory (maximum resident set), for the program against a bare
// Qt window of the same size, started the same way, alternating, RUNS times each.
// Both report the moment they were shown on their standard output (see
// VAPOMIR_BENCH_EXIT_ON_SHOWN in app/main.cpp and bench/bare_window.cpp); the time is
// taken against the monotonic clock read here just before the process is started, so
// it includes loading the libraries. The platform is whatever the environment chooses.
// Usage: startup_bench RUNS PROGRAM BARE_WINDOW
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct sample {
    double shown_ms = 0;
    double cpu_ms = 0; // user and system time of the whole run, start to exit
    long max_rss_kb = 0;
    std::string size; // "WxH" as the window reported it
};

long long monotonic_ns()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

std::string field(const std::string& out, const std::string& key)
{
    const auto at = out.find(key);
    if (at == std::string::npos) return {};
    const auto from = at + key.size();
    return out.substr(from, out.find_first_of(" \n", from) - from);
}

// Reads the child's output until it closes it, or gives up after the timeout.
std::string read_all(int fd, int timeout_ms)
{
    std::string out;
    char buf[4096];
    const long long deadline = monotonic_ns() + timeout_ms * 1000000LL;
    for (;;) {
        const long long left_ms = (deadline - monotonic_ns()) / 1000000LL;
        pollfd p{fd, POLLIN, 0};
        if (left_ms <= 0 || poll(&p, 1, int(left_ms)) <= 0) throw std::runtime_error("no report in time");
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return out;
        out.append(buf, std::size_t(n));
    }
}

class runner {
public:
    explicit runner(const std::string& config_dir)
    {
        for (char** e = environ; *e; ++e)
            if (std::strncmp(*e, "XDG_CONFIG_HOME=", 16) != 0 && std::strncmp(*e, "VAPOMIR_BENCH_", 14) != 0)
                env_.emplace_back(*e);
        env_.emplace_back("VAPOMIR_BENCH_EXIT_ON_SHOWN=1");
        env_.emplace_back("XDG_CONFIG_HOME=" + config_dir); // never the user's own settings
    }

    sample run(const std::vector<std::string>& args) const
    {
        std::vector<char*> argv, envp;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        for (const auto& e : env_) envp.push_back(const_cast<char*>(e.c_str()));
        envp.push_back(nullptr);

        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        posix_spawn_file_actions_addclose(&actions, fds[0]);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        const long long start = monotonic_ns();
        const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
        if (rc != 0) throw std::runtime_error("cannot start " + args[0]);
        std::string out;
        try {
            out = read_all(fds[0], 60000);
        } catch (...) {
            kill(pid, SIGKILL);
        }
        close(fds[0]);
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        const std::string shown = field(out, "monotonic_ns=");
        if (shown.empty() || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error(args[0] + " did not report its window: " + out);
        const auto ms = [](timeval t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
        return {double(std::stoll(shown) - start) / 1e6, ms(usage.ru_utime) + ms(usage.ru_stime), usage.ru_maxrss,
                field(out, "size=")};
    }

private:
    std::vector<std::string> env_;
};

template <class T>
T median(std::vector<T> v)
{
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <class T>
T low(const std::vector<T>& v) { return *std::min_element(v.begin(), v.end()); }

struct figures {
    std::vector<double> shown_ms, cpu_ms;
    std::vector<long> rss_kb;
    explicit figures(const std::vector<sample>& runs)
    {
        for (const auto& x : runs) {
            shown_ms.push_back(x.shown_ms);
            cpu_ms.push_back(x.cpu_ms);
            rss_kb.push_back(x.max_rss_kb);
        }
    }
};

void print_row(const char* name, const figures& f)
{
    std::printf("%-12s shown after %6.1f ms (min %6.1f)   CPU %6.1f ms (min %6.1f)   max RSS %5.1f MiB (min %5.1f)\n",
                name, median(f.shown_ms), low(f.shown_ms), median(f.cpu_ms), low(f.cpu_ms),
                double(median(f.rss_kb)) / 1024, double(low(f.rss_kb)) / 1024);
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s RUNS PROGRAM BARE_WINDOW\n", argv[0]);
        return 2;
    }
    const int runs = std::atoi(argv[1]);
    char dir_template[] = "/tmp/vapomir-startup-XXXXXX";
    const char* config_dir = mkdtemp(dir_template);
    if (!config_dir) return 2;
    try {
        const runner r(config_dir);
        const std::string program = argv[2];
        // Warm-up: the page cache, and the program's window size for the bare window.
        const sample first = r.run({program});
        const auto x = first.size.find('x');
        const std::vector<std::string> bare = {argv[3], first.size.substr(0, x), first.size.substr(x + 1)};
        r.run(bare);
        std::vector<sample> prog_runs, bare_runs;
        for (int i = 0; i < runs; ++i) {
            // Alternating which goes first evens out drifts in the machine's load.
            if (i % 2) bare_runs.push_back(r.run(bare));
            prog_runs.push_back(r.run({program}));
            if (i % 2 == 0) bare_runs.push_back(r.run(bare));
        }
        const char* platform = std::getenv("QT_QPA_PLATFORM");
        std::printf("platform %s, window %s\n", platform ? platform : "xcb (default)", first.size.c_str());
        const figures prog(prog_runs), bare_fig(bare_runs);
        std::printf("medians of %d runs each, minimum in brackets\n", runs);
        print_row("vapomir", prog);
        print_row("bare window", bare_fig);
        const double time_ratio = median(prog.shown_ms) / median(bare_fig.shown_ms);
        const double cpu_ratio = median(prog.cpu_ms) / median(bare_fig.cpu_ms);
        const double mem_ratio = double(median(prog.rss_kb)) / double(median(bare_fig.rss_kb));
        std::printf("ratio        time to shown %.2fx, CPU %.2fx, max RSS %.2fx (target at most 1.25x): %s\n",
                    time_ratio, cpu_ratio, mem_ratio, time_ratio <= 1.25 && mem_ratio <= 1.25 ? "met" : "MISSED");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "startup_bench: %s\n", e.what());
        std::filesystem::remove_all(config_dir);
        return 1;
    }
    std::filesystem::remove_all(config_dir);
    return 0;
}
