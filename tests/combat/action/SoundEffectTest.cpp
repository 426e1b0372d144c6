#include <gtest/gtest.h>

#include <climits>

#include "FreshProcess.h"
#include "boot/StateMachineInfo.h"

namespace {

using SMI = action::StateMachineInfo;

SMI::SingleSound Sound(int32_t proto, const char* name, int32_t weight) {
    SMI::SingleSound s;
    s.proto = proto;
    if (name) s.sound = name;
    s.weight = weight;
    return s;
}

std::vector<int32_t> Weights(const std::vector<SMI::SingleSound>& list) {
    std::vector<int32_t> out;
    for (const auto& s : list) out.push_back(s.weight);
    return out;
}

TEST(SoundEffect, InitializeBuildsTheGroupsOfEveryClass) {
    SMI::SoundEffect e;
    e.m_sounds.reset();  // as a sound effect read from text holds it
    e.sounds = std::vector{Sound(0, "c", 60),    Sound(0, "a", 10),   Sound(3, "   ", 5),    Sound(0, "b", 30),
                           Sound(3, nullptr, 5), Sound(3, "neg", -4), Sound(12, "nobody", 1)};
    e.Initialize();
    EXPECT_EQ(e.rate, 1.0);  // 0 in the data plays every time
    ASSERT_TRUE(e.femaleSounds && e.femaleSounds->empty());
    EXPECT_EQ(Weights(*e.sounds), (std::vector<int32_t>{-4, 1, 5, 5, 10, 30, 60}));  // sorted, files kept
    ASSERT_TRUE(e.m_sounds);
    EXPECT_EQ(e.m_sounds->size(), 10u);
    EXPECT_FALSE(e.isEmpty());

    const auto& zero = e.m_sounds->at(0);
    EXPECT_EQ(Weights(zero.validSounds), (std::vector<int32_t>{10, 40, 100}));  // running totals
    EXPECT_EQ(zero.weight, 100);
    EXPECT_FALSE(zero.isEmpty);
    EXPECT_FALSE(zero.validSounds[0].isEmpty());
    // Names of spaces only and missing names do not play; a negative weight counts as 0.
    const auto& three = e.m_sounds->at(3);
    ASSERT_EQ(three.validSounds.size(), 1u);
    EXPECT_EQ(three.validSounds[0].sound, "neg");
    EXPECT_EQ(three.weight, 0);
    EXPECT_TRUE(e.m_sounds->at(7).isEmpty);
    EXPECT_FALSE(e.m_sounds->count(12));  // only classes 0..9 have groups
}

TEST(SoundEffect, FemaleOnlyFilesAndHugeWeights) {
    SMI::SoundEffect e;
    e.rate = 0.5;
    e.femaleSounds = std::vector{Sound(1, "f", 2)};
    e.sounds = std::vector{Sound(2, "x", INT32_MAX), Sound(2, "y", INT32_MAX)};
    e.Initialize();
    EXPECT_EQ(e.rate, 0.5);
    const auto& one = e.m_sounds->at(1);
    EXPECT_EQ(one.femaleWeight, 2);
    EXPECT_EQ(one.validFemaleSounds.size(), 1u);
    EXPECT_TRUE(one.isEmpty);  // the group's flag follows its gender-1 list
    EXPECT_EQ(e.m_sounds->at(2).weight, INT32_MAX);

    SMI::SoundEffect silent;
    silent.sounds = std::vector{Sound(0, "", 3)};
    silent.Initialize();
    EXPECT_TRUE(silent.isEmpty());
}

}  // namespace
