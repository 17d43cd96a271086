// The scripted student's failures as the test framework's: kept apart from
// the student, which the peak-memory probe uses without a test framework.
#include <gtest/gtest.h>

#include "support/student.h"

namespace vxtest {

namespace {
// Installed before any test runs, in every suite that links this file.
const bool reportInstalled = [] {
    Student::setStrayFailureReport([](const QString& message) { ADD_FAILURE() << message.toStdString(); });
    return true;
}();
}  // namespace

void Student::verify() {
    // The lesson is over: whatever waits later is no business of this script.
    done_ = true;
    for (const QString& f : failures_) ADD_FAILURE() << f.toStdString();
    if (failures_.isEmpty() && next_ < int(steps_.size()))
        ADD_FAILURE() << "the lesson ended before " << describeStep(next_).toStdString() << "; screens seen: "
                      << seen_.join(", ").toStdString();
}

}  // namespace vxtest
