#pragma once
// Sharing the records of one call between threads.
#include <algorithm>
#include <cstddef>
#include <exception>
#include <thread>
#include <vector>

namespace vapomir::binding {

// Runs work(begin, end) over `count` items split into one part per thread (the calling
// thread takes the last part); the first failure of any part is rethrown here.
template <typename Work>
void split_over_threads(std::size_t count, int threads, const Work& work)
{
    const std::size_t parts = std::clamp<std::size_t>(static_cast<std::size_t>(std::max(threads, 1)), 1,
                                                      std::max<std::size_t>(count, 1));
    if (parts == 1) {
        work(std::size_t{0}, count);
        return;
    }
    std::vector<std::thread> workers;
    std::vector<std::exception_ptr> failures(parts);
    const std::size_t share = count / parts, extra = count % parts;
    std::size_t begin = 0;
    for (std::size_t p = 0; p < parts; ++p) {
        const std::size_t end = begin + share + (p < extra ? 1 : 0);
        auto part = [&, p, begin, end] {
            try {
                work(begin, end);
            } catch (...) {
                failures[p] = std::current_exception();
            }
        };
        if (p + 1 == parts)
            part();
        else
            workers.emplace_back(part);
        begin = end;
    }
    for (auto& w : workers)
        w.join();
    for (auto& f : failures)
        if (f)
            std::rethrow_exception(f);
}

} // namespace vapomir::binding
