// The wave player: when it opens the device, and that a sound it could not
// open is tried again at its next play.
#include <gtest/gtest.h>

#include <QStringList>

#include "ui/app/wave_player.h"

namespace {

// A machine's sound as the player sees it: whether a device exists, and what
// was opened and played on it.
struct FakeSound {
    bool device = true;
    bool breakOpenOutputs = false;  // the open outputs give up (device gone)
    QStringList opened, played;

    vx::SoundOutputFactory outputs() {
        return [this]() -> std::unique_ptr<vx::SoundOutput> {
            if (!device) return nullptr;
            return std::make_unique<Output>(*this);
        };
    }

    struct Output : vx::SoundOutput {
        explicit Output(FakeSound& s) : sound(s) {}
        bool open(const QString& path) override {
            file = path;
            sound.opened << path;
            return true;
        }
        void play() override { sound.played << file; }
        bool failed() const override { return sound.breakOpenOutputs; }
        FakeSound& sound;
        QString file;
    };
};

TEST(WavePlayer, OpensTheDeviceOnlyWhenTheFileChanges) {
    FakeSound sound;
    vx::WavePlayer player(nullptr, sound.outputs());
    QStringList observed;
    vx::WavePlayer::setObserver([&](const QString& p) { observed << p; });
    for (const char* p : {"/a/VXNEXT.WAV", "/a/VXNEXT.WAV", "/a/VXSTAR.WAV", "/a/VXNEXT.WAV"}) player.play(p);
    vx::WavePlayer::setObserver(nullptr);
    EXPECT_EQ(sound.opened, QStringList({"/a/VXNEXT.WAV", "/a/VXSTAR.WAV", "/a/VXNEXT.WAV"}));
    EXPECT_EQ(sound.played, observed);
    EXPECT_EQ(player.openCount(), 3);
    EXPECT_EQ(player.currentFile(), "/a/VXNEXT.WAV");
}

// A sound that could not be made heard once is not given up for the run.
TEST(WavePlayer, TriesAgainAfterASilentPlay) {
    struct Case {
        const char* name;
        void (*before)(FakeSound&);  // how the first play goes wrong
    };
    const Case cases[] = {
        {"no device at the first play", [](FakeSound& s) { s.device = false; }},
        {"the device gave up after opening", [](FakeSound& s) { s.breakOpenOutputs = true; }},
    };
    for (const Case& c : cases) {
        FakeSound sound;
        vx::WavePlayer player(nullptr, sound.outputs());
        c.before(sound);
        player.play("/a/VXNEXT.WAV");
        sound.device = true;
        sound.breakOpenOutputs = false;
        sound.played.clear();
        player.play("/a/VXNEXT.WAV");
        EXPECT_EQ(sound.played, QStringList{"/a/VXNEXT.WAV"}) << c.name;
        EXPECT_EQ(player.currentFile(), "/a/VXNEXT.WAV") << c.name;
    }
}

}  // namespace
