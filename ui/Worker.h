// An operation on a thread of its own, so that the window keeps painting and
// taking input while it works: age's scrypt takes seconds. One at a time.
#pragma once

#include <QObject>
#include <exception>
#include <functional>
#include <memory>

namespace velvarin::ui {

class Worker final : public QObject {
    Q_OBJECT
public:
    explicit Worker(QObject* parent = nullptr);
    // Waits for a running job and drops its outcome.
    ~Worker() override;

    bool Busy() const { return running_ != nullptr; }

    // Runs `job` on a thread of its own; once it has ended, `done` runs on
    // this object's thread with the job's failure, if any. Whatever the two
    // hold (texts, a key) goes with them, after `done`. Refused while a job
    // runs.
    void Start(std::function<void()> job, std::function<void(std::exception_ptr)> done);

    // Waits for a running job and drops its outcome: `done` never runs.
    void Stop();

private:
    struct Running;
    void Finished();

    std::unique_ptr<Running> running_;
};

}  // namespace velvarin::ui
