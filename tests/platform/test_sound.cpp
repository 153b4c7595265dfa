/*
 * Checks that each request to play a file reaches the observer in order, even for a missing file,
 * without holding up the caller, and that embedded sounds are found only under their own type and
 * number.
 */
#include "platform/Resources.h"
#include "platform/Sound.h"
#include "tests/TestSupport.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using SoundTest = HomeTest;

TEST_F(SoundTest, EveryRequestIsHeardAndNoneWaits)
{
    QStringList heard;
    SetSoundObserver([&](const QString& path) { heard << path; });
    SetSoundOutputEnabled(true);
    const QString file = home_.Root() + "/~124.tmp";
    WriteFile(file, *LoadResourceBytes(124, "SOUND"));
    QElapsedTimer t;
    t.start();
    PlaySoundFile(file);
    PlaySoundFile(home_.Root() + "/missing.wav");   // plays nothing, says nothing
    PlaySoundFile(file);
    EXPECT_LT(t.elapsed(), 1000) << "playing never waits for the sound";
    StopSounds();
    SetSoundOutputEnabled(false);
    // The observer writes to the local list by reference, so it must be gone before the list is.
    SetSoundObserver(nullptr);
    EXPECT_EQ(heard, QStringList({file, home_.Root() + "/missing.wav", file}));
}

TEST(Resources, EmbeddedByTypeAndNumber)
{
    EXPECT_TRUE(LoadResourceBytes(106, "SOUND").has_value());
    EXPECT_FALSE(LoadResourceBytes(114, "SOUND").has_value());
    EXPECT_FALSE(LoadResourceBytes(106, "PICTURE").has_value());
}
