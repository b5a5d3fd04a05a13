// Independent pieces of work run side by side on a few threads, for the
// loads of start-up. Every job touches only what it was given; the caller
// goes on once all of them are done, so no thread outlives the call.
#ifndef KORVADEL_SIDE_JOBS_H
#define KORVADEL_SIDE_JOBS_H

#include <functional>
#include <vector>

using side_jobs = std::vector<std::function<void()>>;

// Runs every job once (in no set order, the caller's thread taking its
// share) and empties the list. meanwhile, when given, runs on the caller's
// thread while the helpers start on the jobs: work that must stay on the
// caller's thread. Without threads (the browser build) meanwhile runs
// first and the jobs after it in list order.
void side_jobs_run(side_jobs &jobs, const std::function<void()> &meanwhile = nullptr);

#endif
