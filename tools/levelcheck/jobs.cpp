// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The checker's jobs on several threads (jobs.h).
#include "jobs.h"

#include <sched.h>

#include <algorithm>
#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <thread>

namespace {

struct job_output {
    std::string out;
    std::string err;
};

// The output of the job this thread runs; none outside a job.
thread_local job_output *running = nullptr;

// The first pass runs on a copy and only measures, because vsnprintf uses up the va_list it reads.
// Empty or failed formatting leaves the string as it was.
void append(std::string &to, const char *format, va_list args) {
    va_list again;
    va_copy(again, args);
    const int n = vsnprintf(nullptr, 0, format, again);
    va_end(again);
    if (n <= 0) {
        return;
    }
    const size_t at = to.size();
    // One byte extra for the terminating null, dropped again below: adding "abc" to 5 characters
    // grows to 9, then settles at 8.
    to.resize(at + static_cast<size_t>(n) + 1);
    vsnprintf(&to[at], static_cast<size_t>(n) + 1, format, args);
    to.resize(at + static_cast<size_t>(n));
}

} // namespace

void say(const char *format, ...) {
    va_list args;
    va_start(args, format);
    if (running) {
        append(running->out, format, args);
    } else {
        vprintf(format, args);
    }
    va_end(args);
}

void complain(const char *format, ...) {
    va_list args;
    va_start(args, format);
    if (running) {
        append(running->err, format, args);
    } else {
        vfprintf(stderr, format, args);
    }
    va_end(args);
}

int default_job_threads() {
    cpu_set_t cpus;
    // The affinity mask can allow fewer CPUs than the machine has.
    if (sched_getaffinity(0, sizeof(cpus), &cpus) == 0 && CPU_COUNT(&cpus) > 0) {
        return CPU_COUNT(&cpus);
    }
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? static_cast<int>(n) : 1;
}

std::vector<bool> run_jobs(size_t count, int threads, const std::function<bool(size_t)> &job) {
    if (count == 0) {
        return {};
    }
    std::vector<job_output> outputs(count);
    // Not vector<bool>, whose packed bits would make threads storing neighbouring results race.
    std::vector<char> results(count, 0);
    std::atomic<size_t> next{0};
    const auto work = [&] {
        // The atomic increment gives each index to one thread, so the slots need no lock.
        for (size_t i = next++; i < count; i = next++) {
            running = &outputs[i];
            results[i] = job(i) ? 1 : 0;
            running = nullptr;
        }
    };
    // The calling thread works too: 3 jobs on 8 threads start 2 more, and threads of 1 or less
    // start none.
    const size_t extra = threads > 1 ? std::min(count, static_cast<size_t>(threads)) - 1 : 0;
    std::vector<std::thread> pool;
    for (size_t t = 0; t < extra; ++t) {
        pool.emplace_back(work);
    }
    work();
    for (std::thread &t : pool) {
        t.join();
    }
    // Written after the joins and in index order, so each stream reads the same however the jobs
    // were scheduled.
    for (const job_output &o : outputs) {
        fwrite(o.out.data(), 1, o.out.size(), stdout);
        fwrite(o.err.data(), 1, o.err.size(), stderr);
    }
    fflush(stdout);
    return std::vector<bool>(results.begin(), results.end());
}
