/*
 * Checks that settings stored by application, section and key can be read back, replaced,
 * defaulted and deleted, and that they land in an INI file under the config folder of the current
 * home. The values persist between calls, so within a test each step builds on what the earlier
 * saves and deletes left behind. Most tests run on the HomeTest fixture, while the last one makes
 * its own homes to show that the store follows whichever is current.
 */
#include "platform/Settings.h"
#include "tests/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {
// This name is also the file name in the path that the first test checks, so the two must change
// together.
const QString kApp = QStringLiteral("Verrano");
const QString kSection = QStringLiteral("Players");
} // namespace

// GoogleTest does not let TEST and TEST_F share a suite name, so the test below that needs no
// fixture uses Settings instead.
class SettingsTest : public HomeTest {};

TEST_F(SettingsTest, ValuesRoundTripInAnIniFileUnderTheConfigHome)
{
    SaveSetting(kApp, kSection, QStringLiteral("Mary Ann"), QStringLiteral("3"));
    // Commas, semicolons, quotes and equals signs can carry meaning in an INI file, so this value
    // comes back whole only if they are escaped.
    SaveSetting(kApp, QStringLiteral("Options"), QStringLiteral("Sound"), QStringLiteral("a, b; \"c\" = d"));
    SaveSetting(kApp, QStringLiteral("Options"), QStringLiteral("Empty"), QString());
    EXPECT_EQ(GetSetting(kApp, kSection, QStringLiteral("Mary Ann")), QStringLiteral("3"));
    EXPECT_EQ(GetSetting(kApp, QStringLiteral("Options"), QStringLiteral("Sound")), QStringLiteral("a, b; \"c\" = d"));
    // The default "x" tells a stored empty value from an absent key, which would return "x".
    EXPECT_EQ(GetSetting(kApp, QStringLiteral("Options"), QStringLiteral("Empty"), QStringLiteral("x")), QString())
        << "an empty value is a value, not a missing key";

    const QString file = home_.ConfigHome() + QStringLiteral("/Brindlow/Verrano.ini");
    ASSERT_TRUE(QFile::exists(file)) << "written at once, in the per-user settings folder";
    EXPECT_TRUE(ReadFile(file).contains("[Players]"));

    SaveSetting(kApp, kSection, QStringLiteral("Mary Ann"), QStringLiteral("4"));
    EXPECT_EQ(GetSetting(kApp, kSection, QStringLiteral("Mary Ann")), QStringLiteral("4")) << "overwritten";
}

TEST_F(SettingsTest, AMissingKeyGivesTheDefault)
{
    EXPECT_EQ(GetSetting(kApp, kSection, QStringLiteral("Nobody")), QString());
    EXPECT_EQ(GetSetting(kApp, kSection, QStringLiteral("Nobody"), QStringLiteral("-1")), QStringLiteral("-1"));
    // Bob now exists, so each lookup below misses for one reason only: first the section differs,
    // then the application.
    SaveSetting(kApp, kSection, QStringLiteral("Bob"), QStringLiteral("1"));
    EXPECT_EQ(GetSetting(kApp, QStringLiteral("Other"), QStringLiteral("Bob"), QStringLiteral("d")), QStringLiteral("d"))
        << "keys belong to their section";
    EXPECT_EQ(GetSetting(QStringLiteral("Trelkin"), kSection, QStringLiteral("Bob"), QStringLiteral("d")), QStringLiteral("d"))
        << "and to their application";
}

TEST_F(SettingsTest, DeleteRemovesAKeyOrAWholeSection)
{
    SaveSetting(kApp, kSection, QStringLiteral("A"), QStringLiteral("1"));
    SaveSetting(kApp, kSection, QStringLiteral("B"), QStringLiteral("2"));
    // The same key in a second section shows that neither delete below reaches beyond the section
    // it names.
    SaveSetting(kApp, QStringLiteral("Options"), QStringLiteral("A"), QStringLiteral("3"));

    DeleteSetting(kApp, kSection, QStringLiteral("A"));
    EXPECT_EQ(GetSetting(kApp, kSection, QStringLiteral("A"), QStringLiteral("gone")), QStringLiteral("gone"));
    EXPECT_EQ(GetSetting(kApp, kSection, QStringLiteral("B")), QStringLiteral("2"));

    // Without a key the whole section goes, including B, which survived the delete of A.
    DeleteSetting(kApp, kSection);
    EXPECT_EQ(GetSetting(kApp, kSection, QStringLiteral("B"), QStringLiteral("gone")), QStringLiteral("gone"));
    EXPECT_EQ(GetSetting(kApp, QStringLiteral("Options"), QStringLiteral("A")), QStringLiteral("3"))
        << "other sections stay";

    DeleteSetting(kApp, QStringLiteral("Never"), QStringLiteral("There"));   // nothing to delete: no error
}

TEST(Settings, SeparateHomesDoNotSeeEachOther)
{
    {
        ScopedHome first;
        SaveSetting(kApp, kSection, QStringLiteral("Key"), QStringLiteral("first"));
        EXPECT_EQ(GetSetting(kApp, kSection, QStringLiteral("Key")), QStringLiteral("first"));
        {
            ScopedHome second;
            // The first home is still alive here, but the inner one is current, so the key it
            // saved is not found.
            EXPECT_EQ(GetSetting(kApp, kSection, QStringLiteral("Key"), QStringLiteral("none")), QStringLiteral("none"));
            SaveSetting(kApp, kSection, QStringLiteral("Key"), QStringLiteral("second"));
            EXPECT_EQ(GetSetting(kApp, kSection, QStringLiteral("Key")), QStringLiteral("second"));
        }
        // The end of the inner scope makes the first home current again. A store cached under the
        // application name alone would still answer "second" here.
        EXPECT_EQ(GetSetting(kApp, kSection, QStringLiteral("Key")), QStringLiteral("first"));
    }
}
