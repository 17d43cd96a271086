// The directive table's needs that the lesson holds a script to: for each
// directive the lesson stops on, a script that begins with it is stopped by
// the real interpreter with the table's reason, at the table's point, and
// the course checker reports the same need at the same line.
#include <gtest/gtest.h>

#include <QPointer>
#include <sstream>

#include "core/course_file.h"
#include "core/script_lines.h"
#include "platform/wait.h"
#include "support/session.h"
#include "support/student.h"
#include "support/testdirs.h"
#include "tools/course_check.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"

namespace {

using vxtest::Student;

// A probe of one rule: the line that breaks it, the need the table names,
// the reason the lesson gives and the operand lines read before it stops.
struct Probe {
    std::string name;  // the step as the checker names it
    std::string line;
    std::vector<std::string> operands;
    vx::Need need;
    std::string stop;
    int readBeforeStop;  // operand lines read before the lesson stops
};

std::vector<std::string> operandsOf(vx::Operands o) {
    switch (o) {
    case vx::Operands::None: return {};
    case vx::Operands::Caption: return {"Caption"};
    case vx::Operands::SectionNames: return {"One", ""};
    case vx::Operands::DirectionsAndHelp: return {"Do this.", "?Help."};
    case vx::Operands::TemplateAndHelp: return {"Order them: %s", "?Help."};
    }
    return {};
}

// Every directive with a need the lesson enforces, probed at the first
// such need: the one a script that begins with it meets first.
std::vector<Probe> probes() {
    std::vector<Probe> out;
    for (const vx::DirectiveEntry& e : vx::DirectiveTable) {
        const vx::DirectiveRules& rules = vx::directiveRules(e.directive);
        const std::string line = e.directive == vx::Directive::Pre ? "//pre 2" : std::string(e.text);
        std::optional<vx::Requirement> first;
        for (vx::Enforced when : {vx::Enforced::OnArrival, vx::Enforced::AfterOperands}) {
            for (const auto& r : rules.needs)
                if (r && r->enforced == when && !first) first = r;
        }
        if (!first) continue;
        const auto operands = operandsOf(rules.operands);
        out.push_back({line, line, operands, first->need, std::string(first->stop),
                       first->enforced == vx::Enforced::AfterOperands ? int(operands.size()) : 0});
    }
    out.push_back({"a direction line", "Read this.", {"?Help."}, vx::DirectionLineNeed.need,
                   std::string(vx::DirectionLineNeed.stop), 0});
    return out;
}

class DirectiveRules : public ::testing::Test {
protected:
    void SetUp() override {
        vxtest::resetSession();
        vx::resetTerminating();
        auto& s = vxtest::session();
        s.settings.ProgramDir = dirs.programDir().toStdString();
        s.settings.RecordDir = dirs.recordDir().toStdString() + "TALORIN.TLN";
        dirs.writeProgramFile("Title", "Rules\r\nVexum\r\n\r\nrules\r\n");
        dirs.writeProgramFile("a.thm", "Topic\r\n?Topic help\r\n");
    }
    void TearDown() override {
        delete game.data();
        vx::processPendingEvents();
        vx::resetTerminating();
    }
    void run() {
        if (game) delete game.data();
        vx::resetTerminating();
        vxtest::session().records.record().progress = 0;  // a first lesson: no resume question
        game = new TGameF(vxtest::session());
        game->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(game, &QObject::destroyed, [] { vx::terminateApplication(); });
        game->show();
        vxtest::session().settings.ScriptBase = vxtest::session().settings.ProgramDir + "rules";
        game->LessonStart();
    }

    vxtest::TestDirs dirs;
    QPointer<TGameF> game;
};

TEST_F(DirectiveRules, TheLessonAndTheCheckerHoldAScriptToTheSameNeeds) {
    for (const Probe& p : probes()) {
        SCOPED_TRACE(p.line);
        std::vector<std::string> lines = {"//title", "Rules", p.line};
        lines.insert(lines.end(), p.operands.begin(), p.operands.end());
        lines.push_back("Probe.");  // the script goes on after the step
        lines.push_back("?Probe help.");
        std::string script;
        for (const std::string& l : lines) script += l + "\r\n";
        dirs.writeProgramFile("rules.scr", QByteArray::fromStdString(script));

        std::ostringstream out;
        vx::course::runCheck(dirs.programDir().toStdString(), out);
        const std::string expected = "rules.scr:3: " + p.name + " must come after " + std::string(vx::needText(p.need));
        EXPECT_NE(("\n" + out.str()).find("\n" + expected), std::string::npos)
            << "expected: " << expected << "\ngot:\n" << out.str();

        Student student;
        student.expect("Message", vxtest::answerMessage(QString::fromStdString(p.stop) + "\n\nThe lesson cannot go on."));
        run();
        student.verify();
        // Stopped where the table says: on the directive's line, or once its
        // operand lines are read.
        int stoppedAt = 0;
        for (int i = 0; i < 3 + p.readBeforeStop; ++i) stoppedAt += int(lines[std::size_t(i)].size()) + 2;
        ASSERT_TRUE(vxtest::session().lesson.ScriptFile);
        EXPECT_EQ(vxtest::session().lesson.ScriptFile->Position(), stoppedAt);
    }
}

}  // namespace
