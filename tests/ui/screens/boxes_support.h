#pragma once
// A shown game window for the box and topic picker suites.
#include <gtest/gtest.h>

#include <QTest>
#include <functional>

#include "platform/wait.h"
#include "support/session.h"
#include "support/wait_until.h"
#include "ui/app/game_window.h"
#include "ui/session/session.h"
#include "ui/screens/instruction_box.h"

namespace vxtest {

class GameWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        vxtest::resetSession();
        vx::resetTerminating();
        game = new TGameF(vxtest::session());
        game->resize(1024, 768);
        game->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(game));
    }
    void TearDown() override {
        delete game;
        vxtest::resetSession();
        vx::resetTerminating();
    }
    // A new box in the given role.
    static InstructionBox* box(QPointer<InstructionBox>& role) {
        auto* b = new InstructionBox(vxtest::session());
        role = b;
        return b;
    }
    TGameF* game = nullptr;
};

}  // namespace vxtest
