#pragma once

// A busy period for one scope: the wait cursor shows from construction and goes with the last
// period to end, whichever way the scope is left.

#include "ui/icr_app.h"

namespace qorva {

class BusyPeriod {
public:
    explicit BusyPeriod(ICRApp& app)
        : app_(app) {
        app_.beginWait();
    }
    ~BusyPeriod() { app_.endWait(); }
    BusyPeriod(const BusyPeriod&) = delete;
    BusyPeriod& operator=(const BusyPeriod&) = delete;

private:
    ICRApp& app_;
};

} // namespace qorva
