// SPDX-FileCopyrightText: 2026 Zarnok maintainers
// SPDX-License-Identifier: Zlib
// The checker's jobs (a level's checks, a search for a route) run on several threads, each on
// the play state of its own thread. What a job says is kept with the job and printed in the
// jobs' order once they have run, so the output is the same for any number of threads.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

// printf into the running job's standard output (outside a job: standard output itself).
void say(const char *format, ...) __attribute__((format(printf, 1, 2)));
// The same for its standard error.
void complain(const char *format, ...) __attribute__((format(printf, 1, 2)));

// The threads -j takes when it is not given: the cores this process may run on.
int default_job_threads();

// Runs job(0) to job(count - 1) on up to threads threads (1: on this thread, one after another),
// then prints what each said, in order; gives each job's result.
std::vector<bool> run_jobs(size_t count, int threads, const std::function<bool(size_t)> &job);
