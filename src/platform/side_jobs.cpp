// Side-by-side jobs; see side_jobs.h.
#include "platform/side_jobs.h"

#include <atomic>
#if !defined(__EMSCRIPTEN__)
#include <SDL.h>
#include <SDL_thread.h>
#include <thread>
#endif

namespace {

struct job_queue {
    side_jobs *jobs;
    std::atomic<size_t> next;
    void work()
    {
        for (size_t i = next++; i < jobs->size(); i = next++)
            (*jobs)[i]();
    }
};

#if !defined(__EMSCRIPTEN__)
int helper(void *queue)
{
    static_cast<job_queue *>(queue)->work();
    return 0;
}
#endif

}  // namespace

void side_jobs_run(side_jobs &jobs, const std::function<void()> &meanwhile)
{
    job_queue queue;
    queue.jobs = &jobs;
    queue.next = 0;
#if !defined(__EMSCRIPTEN__)
    // A few helpers are enough: start-up's jobs are a few dozen small files,
    // the largest of them takes a fifth of the whole, and each thread costs
    // its start. They are SDL's threads, which give back what the libraries
    // keep for each thread when they end.
    const size_t cores = std::thread::hardware_concurrency();
    size_t helpers = cores > 6 ? 5 : (cores > 1 ? cores - 1 : 0);
    if (helpers > jobs.size())
        helpers = jobs.size();
    std::vector<SDL_Thread *> threads;
    for (size_t k = 0; k < helpers; k++) {
        SDL_Thread *t = SDL_CreateThread(helper, &queue);
        if (t == nullptr)
            break;  // no more threads to be had: the others share the work
        threads.push_back(t);
    }
    if (meanwhile)
        meanwhile();
    queue.work();
    for (SDL_Thread *t : threads)
        SDL_WaitThread(t, nullptr);
#else
    if (meanwhile)
        meanwhile();
    queue.work();
#endif
    jobs.clear();
}
