// The batch tool fed a line far longer than any record cap, through a pipe, so
// that nothing of that size is kept in the repository or on disk.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

struct file_closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using file_ptr = std::unique_ptr<std::FILE, file_closer>;

std::string contents(std::FILE* f)
{
    std::rewind(f);
    std::string text;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;)
        text.append(buf, n);
    return text;
}

struct tool_run {
    int status = -1;
    std::string out, err;
    long peak_rss_kib = 0;
};

bool write_all(int fd, const char* data, std::size_t size)
{
    while (size > 0) {
        const auto n = ::write(fd, data, size);
        if (n < 0)
            return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

// Runs the tool with `args`, writing `head`, then `long_bytes` bytes of 'x' with
// no line end, then `tail` to its standard input.
tool_run run_tool(std::vector<std::string> args, const std::string& head, std::size_t long_bytes,
                  const std::string& tail)
{
    std::signal(SIGPIPE, SIG_IGN); // a tool that stops reading must fail the test, not end it
    file_ptr out(std::tmpfile()), err(std::tmpfile());
    int in_pipe[2];
    if (::pipe(in_pipe) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in_pipe[0], 0);
    posix_spawn_file_actions_addclose(&actions, in_pipe[1]);
    posix_spawn_file_actions_adddup2(&actions, fileno(out.get()), 1);
    posix_spawn_file_actions_adddup2(&actions, fileno(err.get()), 2);
    args.insert(args.begin(), VAPOMIR_BATCH_TOOL);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(in_pipe[0]);
    if (spawned != 0) {
        ::close(in_pipe[1]);
        return {};
    }
    const std::string chunk(std::size_t{1} << 16, 'x');
    bool written = write_all(in_pipe[1], head.data(), head.size());
    for (std::size_t left = long_bytes; written && left > 0;) {
        const std::size_t n = std::min(left, chunk.size());
        written = write_all(in_pipe[1], chunk.data(), n);
        left -= n;
    }
    written = written && write_all(in_pipe[1], tail.data(), tail.size());
    ::close(in_pipe[1]);

    tool_run run;
    int wait_status = 0;
    rusage usage{};
    if (::wait4(pid, &wait_status, 0, &usage) != pid || !written)
        return run;
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    run.out = contents(out.get());
    run.err = contents(err.get());
    run.peak_rss_kib = usage.ru_maxrss; // kilobytes on Linux
    return run;
}

// Standard error without the run's closing summary line ("stdin: 3 rows: ...").
std::string without_summary(const std::string& err)
{
    const auto last = err.rfind("\nstdin: ");
    const auto start = last == std::string::npos ? (err.starts_with("stdin: ") ? 0 : err.size()) : last + 1;
    return err.substr(0, start);
}

const std::string header = "day,tmax,tmin,rh,sunshine,wind\n";
const std::string row_180 = "180,30,20,50,10,100\n";
const std::string row_181 = "181,30,20,50,10,100\n";

} // namespace

TEST(LongLines, A200MegabyteLineIsSkippedInBoundedMemory)
{
    // Held whole, this line alone would take 200 MB; the cap is 1 MiB.
    const std::size_t long_bytes = 200'000'000;
    const auto run = run_tool({"--latitude", "40"}, header + row_180, long_bytes, "\n" + row_181);
    ASSERT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(without_summary(run.err), "stdin:3: line longer than 1048576 bytes\n");
    EXPECT_NE(run.out.find("\n180,30,20,50,10,100,completed,"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\n181,30,20,50,10,100,completed,"), std::string::npos) << run.out;
    EXPECT_LT(run.peak_rss_kib, 64 * 1024) << "peak resident memory, KiB";
}

TEST(LongLines, CapIsSetByAnOption)
{
    // A line of 60 bytes passes a cap of 60 and not one of 59, whether quoted or not.
    const std::string row = "182,30,20,50,10,100,\"" + std::string(38, 'x') + "\"\n";
    ASSERT_EQ(row.size(), 61u);
    const std::string head = "day,tmax,tmin,rh,sunshine,wind,remark\n" + row;
    const auto fits = run_tool({"--latitude", "40", "--max-record-bytes", "60"}, head, 0, "");
    EXPECT_EQ(fits.status, 0) << fits.err;
    const auto over = run_tool({"--latitude", "40", "--max-record-bytes", "59"}, head, 0, row);
    EXPECT_EQ(over.status, 1);
    EXPECT_EQ(without_summary(over.err), "stdin:2: line longer than 59 bytes\nstdin:3: line longer than 59 bytes\n");
    for (const auto* bad : {"0", "-1", "1k", ""}) {
        const auto refused = run_tool({"--latitude", "40", "--max-record-bytes", bad}, head, 0, "");
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_EQ(refused.err,
                  "vapomir-batch: --max-record-bytes must be a whole number of bytes, at least 1 (see --help)\n")
            << bad;
    }
}
