#include "script/paragraph.h"

#include <QString>

// The paragraph-building steps are not part of this version of the program
// yet: a lesson that reaches one stops with a message instead of running on
// with screens that do not exist.
namespace vx {

namespace {
StepEnd notYet(const char* directive) {
    return stopLesson(QString("This lesson uses the step \"%1\", which this version of the program cannot "
                              "run yet.")
                          .arg(directive));
}
}  // namespace

StepEnd PreBoxTitleStep() { return notYet("//pre box title"); }
StepEnd PreStep(const std::string&) { return notYet("//pre"); }
StepEnd WriteTopicStep() { return notYet("//write topic"); }
StepEnd PickInstStep() { return notYet("//pick inst"); }
StepEnd LoopStep() { return notYet("//loop"); }
StepEnd SelectWriteStep() { return notYet("//select write"); }
StepEnd GotoLoopStep() { return notYet("//goto loop"); }
StepEnd PickStep(bool all) { return notYet(all ? "//pick all" : "//pick"); }
StepEnd ShowParagraphStep() { return notYet("//show paragraph"); }
StepEnd EditParagraphStep() { return notYet("//edit paragraph"); }
StepEnd ClearParagraphStep() { return notYet("//clear paragraph"); }
StepEnd WriteConclusionStep() { return notYet("//write conclusion"); }

}  // namespace vx
