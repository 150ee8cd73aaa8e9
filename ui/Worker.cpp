/*
 * Runs one job at a time on a thread of its own and hands the outcome back on this object's
 * thread. Start packs the job, `done` and the thread into a Running, and the thread's finished
 * signal calls Finished, which passes any caught failure to `done`. Stop drops the Running, whose
 * destructor waits for the thread.
 */
#include "ui/Worker.h"

#include <QThread>
#include <stdexcept>

namespace velvarin::ui {

struct Worker::Running {
    std::function<void()> job;
    std::function<void(std::exception_ptr)> done;
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread;

    // The job and what it holds go only once its thread is done with them.
    ~Running() {
        if (thread) thread->wait();
    }
};

Worker::Worker(QObject* parent) : QObject(parent) {}

Worker::~Worker() { Stop(); }

void Worker::Start(std::function<void()> job, std::function<void(std::exception_ptr)> done) {
    if (running_) throw std::logic_error("Worker::Start while a job runs");
    auto running = std::make_unique<Running>();
    running->job = std::move(job);
    running->done = std::move(done);
    running->thread.reset(QThread::create([r = running.get()] {
        try {
            r->job();
        } catch (...) {
            r->failure = std::current_exception();
        }
    }));
    connect(running->thread.get(), &QThread::finished, this, &Worker::Finished);
    running_ = std::move(running);
    running_->thread->start();
}

void Worker::Finished() {
    // Taken out first, so running_ is empty while `done` runs and `done` may call Start again
    // without the logic_error.
    const std::unique_ptr<Running> running = std::move(running_);
    // A finished signal queued before Stop finds nothing to hand on.
    if (!running) return;
    running->thread->wait();
    running->done(running->failure);
}

void Worker::Stop() {
    if (!running_) return;
    disconnect(running_->thread.get(), nullptr, this, nullptr);
    running_.reset();
}

}  // namespace velvarin::ui
