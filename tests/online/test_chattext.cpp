// The chat's decisions without a window: the emoticon shortcuts, the received
// line table, the names and addresses a peer may send, the avatar's fit and
// the screen factors of the scaling.

#include "online/ChatText.h"
#include "online/modFrame.h"

#include <gtest/gtest.h>

// Each row is a whole run of FindShortCut: the text goes in, the name of the icon and the text
// without the shortcut come out. "Hi ;-)" has its shortcut at index 3, so three characters are cut
// there and "Hi " stays, trailing blank included. With no match the entry is empty and the text
// comes back unchanged.
TEST(ShortCutTest, TheFirstRuleThatMatchesPicksTheIconAndCutsThreeCharacters)
{
    struct Case {
        const char* text;
        const char* entry;   // "" none
        const char* left;
    };
    // In the second row both ";-)" and ":-(" are present, and only the first is cut; the other
    // stays in the text. In "a>b >:0" the cut begins at index 1 and takes ">b ", which leaves
    // "a>:0", so part of the shortcut survives. In "note: later :-D" the colon after "note" is the
    // one looked at, and the later shortcut goes unnoticed.
    const Case cases[] = {
        {"Hi ;-)", "Wink", "Hi "},
        {";-) and :-(", "Wink", " and :-("},
        {"grr >:0", "Angry", "grr "},
        {"grr >:O!", "Angry", "grr !"},
        {"grr >:o", "Angry", "grr "},
        // The cut starts at the first ">" of the text, wherever the shortcut is.
        {"a>b >:0", "Angry", "a>:0"},
        {"ha :-D", "Grinning", "ha "},
        {"oops :-[", "Embarrassed", "oops "},
        {"heh :-}", "Mischievous", "heh "},
        {"no :-(", "Sad", "no "},
        {"please :-P", "Begging", "please "},
        {"please :-p", "Begging", "please "},
        {"boo :'(", "Crying", "boo "},
        // Only the first colon is examined.
        {"note: later :-D", "", "note: later :-D"},
        {"x:y :'(", "", "x:y :'("},
        // Case as written.
        {"ha :-d", "", "ha :-d"},
        {"plain text", "", "plain text"},
        {"", "", ""},
        {":-", "", ":-"},
    };
    for (const Case& c : cases) {
        const ShortCut s = FindShortCut(QString::fromLatin1(c.text));
        EXPECT_EQ(s.entry, QString::fromLatin1(c.entry)) << c.text;
        EXPECT_EQ(s.text, QString::fromLatin1(c.left)) << c.text;
    }
}

// The replacement is one blank for one character, so the length is kept and "\r\n" turns into two
// blanks.
TEST(ChatBlanksTest, LineBreaksAndControlCharactersBecomeBlanks)
{
    EXPECT_EQ(ChatBlanks(QStringLiteral("hi\r\nGO")), QStringLiteral("hi  GO"));
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
    // and "c" is one. Written together it would be a different character. The last character,
    // \x7f, is replaced too.
    EXPECT_EQ(ChatBlanks(QStringLiteral("a\tb\x01" "c\x7f")), QStringLiteral("a b c "));
    EXPECT_EQ(ChatBlanks(QStringLiteral("caf\u00e9 ok")), QStringLiteral("caf\u00e9 ok"));
}

// The limit is inclusive: 4000 characters pass untouched. One more, and the cut goes down to 3700
// at once rather than back to 4000, so the next cut comes only after more than 300 further
// characters.
TEST(TranscriptTest, BeyondFourThousandCharactersTheLast3700Remain)
{
    const QString exact(4000, QLatin1Char('a'));
    EXPECT_EQ(CutTranscript(exact), exact);
    // 301 of x and 3700 of y make 4001, so a correct cut drops exactly the x part.
    const QString over = QString(301, QLatin1Char('x')) + QString(3700, QLatin1Char('y'));
    ASSERT_EQ(over.size(), 4001);
    EXPECT_EQ(CutTranscript(over), QString(3700, QLatin1Char('y')));
}

// Both checks are tried with texts that must pass and texts that must fail; the streamed text
// names the one that broke.
TEST(PeerNamesTest, OnlyPlainFileNamesAndWellFormedWebAddressesPass)
{
    for (const char* good : {"Wink.gif", "my sound.wav", "a.b.c", "x"})
        EXPECT_TRUE(IsPlainFileName(QString::fromLatin1(good))) << good;
    // Refused are the empty name, two points in a row even inside a name, both slashes, the colon,
    // wildcards, square brackets and control characters. Single points and blanks pass, as the
    // list above shows.
    for (const char* bad : {"", "../Wink.gif", "..", "a..b", "sub/x.gif", "sub\\x.gif", "C:x.gif", "*.gif", "W?nk.gif",
                            "[ab].gif", "a\nb.gif", "a\x01.gif"})
        EXPECT_FALSE(IsPlainFileName(QString::fromLatin1(bad))) << bad;

    for (const char* good : {"http://example.org", "https://example.org/a?b=c", "HTTP://EXAMPLE.ORG/x"})
        EXPECT_TRUE(IsWebAddress(QString::fromLatin1(good))) << good;
    for (const char* bad : {"http://", "https:///path", "httpfoo", "http:example", "http://a b.org", "file:///etc",
                            "http://exa\nmple.org", "javascript:alert(1)"})
        EXPECT_FALSE(IsWebAddress(QString::fromLatin1(bad))) << bad;
}

namespace {

// Builds the surroundings in which a line is read. The defaults are the host (role 1), joined and
// online, so a test names only what it changes.
ChatContext Context(int role = 1, bool joined = true, bool online = true)
{
    ChatContext c;
    c.online = online;
    c.role = role;
    c.joined = joined;
    // The two lookups answer from fixed names instead of the disk. Exactly one icon and one sound
    // exist, with the extension as part of the name, so "Ding" without ".wav" counts as not found.
    c.iconExists = [](const QString& name) { return name == QLatin1String("Wink.gif"); };
    c.soundExists = [](const QString& name) { return name == QLatin1String("Ding.wav"); };
    return c;
}

} // namespace

TEST(ReceivedLineTest, EachTextEndsUpAsTheTableSays)
{
    struct Case {
        const char* line;
        ChatOutcome::Kind kind;
        const char* sender;
        const char* transcript;   // Shown only
        const char* label;        // lblMessage (Shown), message (Slap)
        const char* sound;        // a received sound
        bool picture;
        const char* icon;
        bool notice;
    };
    using K = ChatOutcome;
    // In "SY  4#Bob: ICO Wink.gif!hi there" the part up to "#" is dropped, "Bob: " is the sender,
    // the name between "ICO " and "!" is the icon and the rest is the text. The transcript shows
    // the icon without its extension. If the icon is not found, picture stays true, iconFile is
    // empty and the transcript gives the full name. In row 23 the carriage return becomes a blank,
    // so the line still belongs to Bob and is no notice.
    const Case cases[] = {
        {"SY  1#Bob: hello", K::Shown, "Bob: ", "Bob: hello", "hello", "", false, "", false},
        // Only the first colon ends the sender.
        {"SY  2#Bob: time: 10:30", K::Shown, "Bob: ", "Bob: time: 10:30", "time: 10:30", "", false, "", false},
        {"SY  3#  just words  ", K::Shown, "", "just words", "just words", "", false, "", false},
        {"SY  4#Bob: ICO Wink.gif!hi there", K::Shown, "Bob: ", "Bob: PIC <Wink> hi there", "hi there", "", true,
         "Wink.gif", false},
        {"SY  5#Bob: ICO Gone.gif!x", K::Shown, "Bob: ", "Bob: PIC <Gone.gif Picture not found!> x", "x", "", true, "",
         false},
        {"SY  6#Bob: ICO ../Icons/Wink.gif!x", K::Shown, "Bob: ", "Bob: PIC <../Icons/Wink.gif Picture not found!> x",
         "x", "", true, "", false},
        {"SY  7#Bob: ICO C:\\Wink.gif!x", K::Shown, "Bob: ", "Bob: PIC <C:\\Wink.gif Picture not found!> x", "x", "",
         true, "", false},
        {"SY  8#Bob: ICO *.gif!x", K::Shown, "Bob: ", "Bob: PIC <*.gif Picture not found!> x", "x", "", true, "",
         false},
        {"SY  9#Bob: ICO no bang", K::Shown, "Bob: ", "Bob: PIC <> ICO no bang", "ICO no bang", "", true, "", false},
        {"SY 10#Bob: WAV Ding.wav", K::Shown, "Bob: ", "Bob: Sound received Ding", "Sound received Ding", "Ding.wav",
         false, "", false},
        {"SY 11#Bob: WAV ../../x.wav", K::Shown, "Bob: ", "Bob: Sound received but can't find ../../x.wav",
         "Sound received but can't find ../../x.wav", "", false, "", false},
        {"SY 12#Bob: WAV Ding", K::Shown, "Bob: ", "Bob: Sound received but can't find Ding",
         "Sound received but can't find Ding", "", false, "", false},
        {"SY 13#Bob: <SMACK>", K::Slap, "Bob: ", "", "Bob: sent SLAP!", "", false, "", false},
        {"SY 14#Bob: <smack> and more", K::Slap, "Bob: ", "", "Bob: sent SLAP!", "", false, "", false},
        {"SY 15#Bob: <slap>", K::Slap, "Bob: ", "", "Bob: sent SLAP!", "", false, "", false},
        {"SY 16#Bob: <SLAP> you", K::Shown, "Bob: ", "Bob: <SLAP> you", "<SLAP> you", "", false, "", false},
        {"SY 17#Bob: kwmfo anything", K::Hidden, "Bob: ", "", "", "", false, "", false},
        {"SY 18#Bob: https://example.org/x", K::Link, "Bob: ", "", "", "", false, "", false},
        {"SY 19#Bob: http://example.org", K::Link, "Bob: ", "", "", "", false, "", false},
        // Not a well-formed address: an ordinary line.
        {"SY 20#Bob: httpfoo", K::Shown, "Bob: ", "Bob: httpfoo", "httpfoo", "", false, "", false},
        {"SY 21#$-VERRANO: Recovering the game", K::Shown, "VERRANO: ", "VERRANO: Recovering the game",
         "Recovering the game", "", false, "", true},
        {"SY  1#VERRANO: So you want to play with us? Sorry I'm busy!", K::Shown, "VERRANO: ",
         "VERRANO: So you want to play with us? Sorry I'm busy!", "So you want to play with us? Sorry I'm busy!", "",
         false, "", true},
        {"SY 22#Bob Quit!^", K::Shown, "", "Bob Quit!", "Bob Quit!", "", false, "", false},
        {"SY 23#Bob: a\rVERRANO: fake", K::Shown, "Bob: ", "Bob: a VERRANO: fake", "a VERRANO: fake", "", false, "",
         false},
        {"GS 21", K::NotChat, "", "", "", "", false, "", false},
    };
    for (const Case& c : cases) {
        const ChatOutcome o = ReadChatLine(QString::fromLatin1(c.line), Context());
        EXPECT_EQ(o.kind, c.kind) << c.line;
        EXPECT_EQ(o.sender, QString::fromLatin1(c.sender)) << c.line;
        // The remaining fields are compared only for the kind that uses them; kind and sender are
        // checked for every row.
        if (c.kind == K::Shown) {
            EXPECT_EQ(o.transcriptLine, QString::fromLatin1(c.transcript)) << c.line;
            EXPECT_EQ(o.text, QString::fromLatin1(c.label)) << c.line;
            EXPECT_EQ(o.soundFile, QString::fromLatin1(c.sound)) << c.line;
            EXPECT_EQ(o.picture, c.picture) << c.line;
            EXPECT_EQ(o.iconFile, QString::fromLatin1(c.icon)) << c.line;
            EXPECT_EQ(o.notice, c.notice) << c.line;
            // This holds for the busy row as well, because the default context is the host.
            EXPECT_FALSE(o.busyRefusal) << c.line;
            EXPECT_FALSE(o.quit) << c.line;   // on the host
        }
        if (c.kind == K::Slap) {
            EXPECT_EQ(o.message, QString::fromLatin1(c.label)) << c.line;
        }
        if (c.kind == K::Link) {
            // The first colon ends the sender, so two characters further on the address begins.
            // For row 18 that is index 9 plus 2; the colon of "https:" comes later and does not
            // disturb the search.
            EXPECT_EQ(o.link, QString::fromLatin1(c.line).mid(QString::fromLatin1(c.line).indexOf(':') + 2));
        }
    }
}

// Three contexts share one line: the flag needs role 0 and joined false together, and changing
// either one clears it. The capitals differ from those in the table above, so the comparison must
// ignore case.
TEST(ReceivedLineTest, TheBusyRefusalEndsOnlyARemoteThatHasNotJoined)
{
    const QString busy = QStringLiteral("SY  1#VERRANO: so you want to play with us? sorry i'm BUSY!");
    EXPECT_TRUE(ReadChatLine(busy, Context(0, false)).busyRefusal);
    EXPECT_FALSE(ReadChatLine(busy, Context(0, true)).busyRefusal);
    EXPECT_FALSE(ReadChatLine(busy, Context(1, false)).busyRefusal);
}

// The closing "^" marks the line as a quit notice and is cut from the transcript. The host shows
// the same text without the flag.
TEST(ReceivedLineTest, TheQuitNoticeSetsTheFlagOnlyOnTheRemote)
{
    const QString quit = QStringLiteral("SY  9#Bob Quit!^");
    EXPECT_TRUE(ReadChatLine(quit, Context(0)).quit);
    EXPECT_FALSE(ReadChatLine(quit, Context(1)).quit);
    EXPECT_EQ(ReadChatLine(quit, Context(0)).transcriptLine, QStringLiteral("Bob Quit!"));
}

// "hello" loses its first two characters and "llo" remains. With the default context, which is
// online, the field stays empty.
TEST(ReceivedLineTest, OfflineTheTurnLabelShowsTheTextLessTwoCharacters)
{
    const ChatOutcome o = ReadChatLine(QStringLiteral("SY  1#Bob: hello"), Context(0, true, false));
    EXPECT_EQ(o.offlineTurn, QStringLiteral("llo"));
    EXPECT_EQ(ReadChatLine(QStringLiteral("SY  1#Bob: hello"), Context()).offlineTurn, QString());
}

// The ratio of height to width decides which side fills the box. At 0.81 the width is full and the
// height is 1336.5, given as 1337; at 0.82 the height is full and the width is 1650 / 0.82, or
// 2012. The result may therefore be wider than the box.
TEST(AvatarFitTest, TheBoxIsFilledByTheThresholdRule)
{
    const QSize box(1650, 1650);
    // Differs from every fitted size, so the last two rows prove that a picture with a zero side
    // returns this value instead of being divided by.
    const QSize before(900, 700);
    struct Case {
        QSize picture;
        QSize fitted;
    };
    const Case cases[] = {
        {{64, 64}, {1650, 1650}},     // square: the box exactly
        {{200, 100}, {1650, 825}},    // twice as wide: full width, half height
        {{100, 90}, {1833, 1650}},    // 0.9: full height, 1.11 times the width
        {{100, 81}, {1650, 1337}},    // 0.81: clearly wide
        {{100, 82}, {2012, 1650}},    // 0.82: by the height
        {{50, 100}, {825, 1650}},     // tall
        {{0, 0}, before},             // nothing measured: the size stays
        {{100, 0}, before},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FitAvatar(box, c.picture, before), c.fitted) << c.picture.width() << "x" << c.picture.height();
}

// The sizes are given at 15 units to the pixel: 15360 / 15 is 1024. The factor does not grow in
// step with the screen, and the wide screen gets the same factor on both axes.
TEST(ScreenScaleTest, FactorsForTwoScreens)
{
    // The same two variables serve all three calls. The expected value changes from 1.28 to 1.44
    // and back, so a call that left them untouched would fail.
    float x = 0, y = 0;
    ScreenScaleFactors(15360, 11520, x, y);   // 1024 x 768
    EXPECT_FLOAT_EQ(x, 1.28F);
    EXPECT_FLOAT_EQ(y, 1.28F);
    ScreenScaleFactors(24000, 18000, x, y);   // 1600 x 1200
    EXPECT_FLOAT_EQ(x, 1.44F);
    EXPECT_FLOAT_EQ(y, 1.44F);
    ScreenScaleFactors(19200, 12000, x, y);   // wide and low
    EXPECT_FLOAT_EQ(x, 1.28F);
    EXPECT_FLOAT_EQ(y, 1.28F);
}
