#pragma once

#include "engine/quota_day_hooks.h"

namespace quota {

// One long operation's progress: begun when made, ended when it goes, however the operation
// ends. Without a report it does nothing.
class Progress {
public:
    Progress(ProgressReport* report, Stage first) : report_(report) {
        if (report_)
            report_->begin(first);
    }
    ~Progress() {
        if (!report_)
            return;
        report_->step(100);
        report_->end();
    }
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    void stage(Stage next) {
        if (report_)
            report_->stage(next);
    }
    void step(int position) {
        if (report_)
            report_->step(position);
    }

private:
    ProgressReport* report_;
};

} // namespace quota
