// A machine without a sound server pays nothing for sound or read-aloud: the
// wave player and the lesson start's question whether read-aloud is offered
// find no server and leave the plugins, and the audio stack they would
// bring, unloaded. A suite of its own, so that no other test of the process
// has loaded them before.
#include <gtest/gtest.h>

#include "platform/plugins.h"
#include "platform/speech.h"
#include "support/sound_server.h"
#include "support/testdirs.h"
#include "ui/app/wave_player.h"

namespace {

TEST(WithoutASoundServer, NeitherSoundNorReadAloudLoadsAnyAudioLibrary) {
    if (vxtest::SoundRuntime::systemWideServer()) GTEST_SKIP() << "a system-wide sound server reaches every test here";
    vxtest::SoundRuntime noServer;
    ASSERT_EQ(vxtest::loadedAudioLibraries(), QStringList());
    // The real plugins are within reach: only the missing server keeps them
    // out.
    vx::setPluginDirs({vxtest::builtProgramDir()});
    vx::WavePlayer player(nullptr, vx::soundPluginOutputs());
    for (int i = 0; i < 2; ++i) player.play(vxtest::sourceDir() + "course/VXNEXT.WAV");
    EXPECT_EQ(player.openCount(), 0);
    EXPECT_FALSE(vx::systemSpeechAvailable());
    EXPECT_EQ(vx::createSystemSpeechEngine(), nullptr);
    EXPECT_EQ(vxtest::loadedAudioLibraries(), QStringList());
}

}  // namespace
