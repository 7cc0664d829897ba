#pragma once

// Drives a modal dialog that a command opens: the dialog runs its own event loop, so the test
// hands over what to do with it before running the command. The action runs once a dialog of
// the kind is the active modal widget. The driver stops watching when it goes out of scope;
// ran() tells whether the dialog came.

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

namespace qorva::test {

template <class Dialog>
class ModalDriver {
public:
    explicit ModalDriver(std::function<void(Dialog&)> action)
        : action_(std::move(action)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            if (auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget())) {
                timer_.stop();
                ran_ = true;
                action_(*dialog);
            }
        });
        timer_.start();
    }
    ModalDriver(const ModalDriver&) = delete;
    ModalDriver& operator=(const ModalDriver&) = delete;

    bool ran() const { return ran_; }

private:
    std::function<void(Dialog&)> action_;
    QTimer timer_;
    bool ran_ = false;
};

} // namespace qorva::test
