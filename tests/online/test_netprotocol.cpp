// The line protocol as plain functions: the numbers on the wire, the "#"
// lists, the decoding of every code on both sides with the checks of what a
// line carries, and the framing of arriving data into lines.

#include "online/NetProtocol.h"
#include "platform/RuntimeError.h"

#include <QString>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// The role passed as the second argument of ParseNetLine. The same text can decode differently by
// role: "GS  21" sets the number 21 for kRemote and sets nothing for kHost.
constexpr int kHost = 1;
constexpr int kRemote = 0;

// The reserved field as this program fills it: 19 characters.
const QString kR19 = QStringLiteral("Verrano            ");

// "#" c "#" for every card of a deck, then the player count and the first player.
QString DeckList(const std::vector<int>& cards, int players = 2, int first = 0)
{
    // The list opens with a "#" because NextListNumber reads the value behind a mark; without it
    // the first card would come out last. Cards 52 and 51 with the default arguments give "# 52#
    // 51# 2# 0#".
    QString list = QStringLiteral("#");
    for (int c : cards)
        list += QStringLiteral(" %1#").arg(c);
    return list + QStringLiteral(" %1# %2#").arg(players).arg(first);
}

// Cards 52 down to 1, so index i holds 52 - i. This is a valid deck, and tests that need a broken
// one copy it and spoil a single property.
std::vector<int> OrderedDeck()
{
    std::vector<int> cards;
    for (int c = 52; c >= 1; --c)
        cards.push_back(c);
    return cards;
}

} // namespace

TEST(NetNumberTest, ReadsTheNumbersOfTheWire)
{
    struct Case {
        const char* text;
        int value;
        bool overflow;
    };
    // Blanks are skipped even between digits, so "2 5" is 25 and "- 5" is -5. Reading stops at the
    // first character that cannot belong to a number: "12#34" gives 12, and "#12" gives 0 because
    // nothing precedes the mark. The range is that of a signed 16-bit integer; 32768 is one too
    // many and yields 0 with the overflow flag, not a wrapped or clamped value.
    const Case cases[] = {
        {" 21", 21, false},      {"-1", -1, false},        {" 0", 0, false},     {"2 5", 25, false},
        {"12#34", 12, false},    {"#12", 0, false},        {"", 0, false},       {"abc", 0, false},
        {"32767", 32767, false}, {"-32768", -32768, false}, {"32768", 0, true},  {"- 5", -5, false},
        {"+7", 7, false},        {"99999999999999999999", 0, true},
    };
    for (const Case& c : cases) {
        // Reset for each case, so a flag raised by one text cannot leak into the check of the
        // next.
        bool overflow = false;
        EXPECT_EQ(NetNumber(QString::fromLatin1(c.text), &overflow), c.value) << c.text;
        EXPECT_EQ(overflow, c.overflow) << c.text;
    }
}

TEST(NetListTest, ReadsNumbersInOrderAndStartsOverPastTheEnd)
{
    // The marks stand at indexes 0, 3, 6 and 9, and each read takes what follows the next mark.
    // Four marks therefore mean four reads, the fourth of them empty, before the position wraps.
    const QString list = QStringLiteral("# 2# 5#-3#");
    int pos = 0;
    bool valid = false;
    EXPECT_EQ(NextListNumber(list, pos, &valid), 2);
    EXPECT_TRUE(valid);
    EXPECT_EQ(NextListNumber(list, pos), 5);
    EXPECT_EQ(NextListNumber(list, pos), -3);
    // The last "#" ends the list: its value is empty.
    EXPECT_EQ(NextListNumber(list, pos, &valid), 0);
    // valid was still true from the first read, as the two reads between did not pass it, so this
    // shows that the call itself writes false.
    EXPECT_FALSE(valid);
    // Past the last "#" the position returns to 0 with the value of the list's beginning.
    EXPECT_EQ(NextListNumber(list, pos, &valid), 0);
    EXPECT_EQ(pos, 0);
    EXPECT_FALSE(valid);
    // After the wrap the list reads from its start again. A caller that counts wrongly gets old
    // numbers instead of an error, so the end has to be recognised by valid or by a known count.
    EXPECT_EQ(NextListNumber(list, pos), 2);
}

TEST(NetListTest, AListWhoseFirstValueHasNoMarkGivesItOnlyPastTheEnd)
{
    // The layout of an RC payload. With no mark before the 1, the first read skips to the value
    // behind the first "#", which is 2.
    const QString payload = QStringLiteral(" 1# 2# 0#");
    int pos = 0;
    EXPECT_EQ(NextListNumber(payload, pos), 2);
    // A real 0 from the list. The next read returns 0 as well, but for the empty value behind the
    // last mark, so the number alone cannot tell the two apart.
    EXPECT_EQ(NextListNumber(payload, pos), 0);
    EXPECT_EQ(NextListNumber(payload, pos), 0);   // after the last "#": nothing
    EXPECT_EQ(NextListNumber(payload, pos), 1);   // past it: the beginning
}

TEST(NetLineTest, DecodesEveryCodeOnBothSides)
{
    // One row per line and role. text and number are compared just when the matching sets flag is
    // true; in the other rows they are fillers.
    struct Case {
        int role;
        QString line;
        int code;
        bool setsText;
        QString text;
        bool setsNumber;
        int number;
    };
    const QString deck = DeckList(OrderedDeck(), 2, 1);
    // The rows pair roles to show where they differ. For the remote a name ends at "^" and loses
    // its outer blanks, while for the host "^" is an ordinary character, so "Bob^x" stays whole. A
    // bare "GS" sets the number 0 for the remote, the same as "GS  0". Codes are case-sensitive:
    // "ok" is unknown. Unknown codes and an empty line give kCodeNone with error 0, so they are
    // ignored rather than refused.
    const Case cases[] = {
        {kHost, QStringLiteral("IP ") + kR19 + QStringLiteral("^ 1. 0. 0"), kCodeIP, false, {}, false, 0},
        {kRemote, QStringLiteral("NM Carol^") + kR19, kCodeNM, true, QStringLiteral("Carol"), false, 0},
        {kRemote, QStringLiteral("NM  Carol  ^") + kR19, kCodeNM, true, QStringLiteral("Carol"), false, 0},
        {kHost, QStringLiteral("NM Bob"), kCodeNM, true, QStringLiteral("Bob"), false, 0},
        {kHost, QStringLiteral("NM Bob^x"), kCodeNM, true, QStringLiteral("Bob^x"), false, 0},
        {kRemote, QStringLiteral("GS  21"), kCodeGS, false, {}, true, 21},
        {kRemote, QStringLiteral("GS"), kCodeGS, false, {}, true, 0},
        {kRemote, QStringLiteral("GS  0"), kCodeGS, false, {}, true, 0},
        {kHost, QStringLiteral("GS  21"), kCodeGS, false, {}, false, 0},
        {kHost, QStringLiteral("GS"), kCodeGS, false, {}, false, 0},
        {kRemote, QStringLiteral("DK ") + deck, kCodeDK, true, deck, false, 0},
        {kHost, QStringLiteral("DK"), kCodeDK, true, {}, false, 0},
        {kRemote, QStringLiteral("TR  2"), kCodeTR, false, {}, true, 2},
        {kRemote, QStringLiteral("TR  1"), kCodeTR, false, {}, true, 1},
        {kHost, QStringLiteral("TR"), kCodeTR, false, {}, true, 0},
        {kHost, QStringLiteral("GO"), kCodeGO, false, {}, true, 0},
        {kRemote, QStringLiteral("GO"), kCodeGO, false, {}, true, 0},
        {kRemote, QStringLiteral("MP # 25"), kCodeMP, false, {}, true, 25},
        {kHost, QStringLiteral("MP # 25"), kCodeMP, false, {}, false, 0},
        {kHost, QStringLiteral("OK"), kCodeOK, false, {}, false, 0},
        {kRemote, QStringLiteral("RC  1# 2# 0#"), kCodeRC, true, QStringLiteral("1# 2# 0#"), false, 0},
        {kHost, QStringLiteral("RC"), kCodeRC, true, {}, false, 0},
        {kRemote, QStringLiteral("RS"), kCodeRS, false, {}, false, 0},
        {kRemote, QStringLiteral("EG"), kCodeEG, false, {}, false, 0},
        {kHost, QStringLiteral("EG"), kCodeEG, false, {}, false, 0},
        {kHost, QStringLiteral("SY  1#Bob: hi"), kCodeNone, false, {}, false, 0},
        {kHost, QStringLiteral("ok"), kCodeNone, false, {}, false, 0},
        {kRemote, QStringLiteral("XX 12"), kCodeNone, false, {}, false, 0},
        {kRemote, QString(), kCodeNone, false, {}, false, 0},
    };
    for (const Case& c : cases) {
        const NetLine r = ParseNetLine(c.line, c.role);
        const std::string where = (c.role == kHost ? "host: " : "remote: ") + c.line.toStdString();
        EXPECT_EQ(r.error, 0) << where << " " << r.description.toStdString();
        EXPECT_EQ(r.code, c.code) << where;
        EXPECT_EQ(r.setsText, c.setsText) << where;
        // A set text may still be empty: a bare "DK" or "RC" at the host sets the text to nothing,
        // which differs from leaving it unset.
        if (c.setsText) {
            EXPECT_EQ(r.text, c.text) << where;
        }
        EXPECT_EQ(r.setsNumber, c.setsNumber) << where;
        if (c.setsNumber) {
            EXPECT_EQ(r.number, c.number) << where;
        }
    }
}

TEST(NetLineTest, TheJoinLineCarriesTheFirstDigitsOfMajorAndMinor)
{
    // " 3. 0. 0" gives "3" and "0", joined without the dot. In the second line the third number,
    // 7, and the extra "^ 1" field leave the result at "12".
    EXPECT_EQ(ParseNetLine(QStringLiteral("IP ") + kR19 + QStringLiteral("^ 3. 0. 0"), kHost).peerVersion,
              QStringLiteral("30"));
    EXPECT_EQ(ParseNetLine(QStringLiteral("IP ") + kR19 + QStringLiteral("^ 1. 2. 7^ 1"), kRemote).peerVersion,
              QStringLiteral("12"));
}

TEST(NetLineTest, AMoveLineGivesItsFifteenFields)
{
    // The first three values are Kind 2, Card 3 and Build 7. The other twelve fill Table from
    // index 1, so the second 7 lands in Table[2].
    const NetLine r = ParseNetLine(QStringLiteral("PC #2#3#7#0#7#0#0#0#0#0#0#0#0#0#0#"), kRemote);
    ASSERT_EQ(r.error, 0);
    EXPECT_EQ(r.code, kCodePC);
    // Stops the test here if no move was decoded, since the fields below mean nothing then.
    ASSERT_TRUE(r.setsMove);
    EXPECT_EQ(r.move.Kind, 2);
    EXPECT_EQ(r.move.Card, 3);
    EXPECT_EQ(r.move.Build, 7);
    for (int t = 1; t <= 12; ++t)
        EXPECT_EQ(r.move.Table[t], t == 2 ? 7 : 0) << t;

    // A PC line without fields is accepted and still has its code, so the code alone does not
    // promise a move; setsMove must be checked before move is read.
    const NetLine bare = ParseNetLine(QStringLiteral("PC"), kHost);
    EXPECT_EQ(bare.code, kCodePC);
    EXPECT_FALSE(bare.setsMove);
}

TEST(NetLineTest, AResumeLineGivesTheMatchAsTheHostSeesIt)
{
    // The host's player 1 has 10 points and 2 rounds won, its player 2 8 and 1.
    const NetLine r = ParseNetLine(QStringLiteral("GS # 25# 3# 10# 2# 8# 1#"), kRemote);
    // The "#" after the code makes this a resume line, unlike "GS  25", which carries the points
    // alone. The order is points, rounds played, then score and rounds won for player 1 and for
    // player 2. The 2 and 1 rounds won fit the 3 played.
    ASSERT_EQ(r.error, 0) << r.description.toStdString();
    EXPECT_EQ(r.code, kCodeGS);
    EXPECT_TRUE(r.resume);
    EXPECT_EQ(r.number, 25);
    EXPECT_EQ(r.rounds, 3);
    EXPECT_EQ(r.score[1], 10);
    EXPECT_EQ(r.won[1], 2);
    EXPECT_EQ(r.score[2], 8);
    EXPECT_EQ(r.won[2], 1);
}

TEST(NetLineTest, NamesArriveAsPlainTextOfTwentyCharactersAtMost)
{
    // The tab and the control characters 0x01 and 0x7f are dropped, not replaced by blanks, so the
    // letters around them close up.
    EXPECT_EQ(ParseNetLine(QStringLiteral("NM Bo\tb\x01\x7f"), kHost).text, QStringLiteral("Bob"));
    // Dots and slashes count as plain text and stay. The 24 characters are cut after the 20th,
    // which is the 4.
    EXPECT_EQ(ParseNetLine(QStringLiteral("NM ../../etc/passwd12345678"), kHost).text,
              QStringLiteral("../../etc/passwd1234"));
    // The first 20 characters are 19 letters and a blank. The blank is trimmed after the cut,
    // which leaves 19; trimming before the cut alone would let the name end in a blank.
    EXPECT_EQ(ParseNetLine(QStringLiteral("NM Abcdefghijklmnopqrs tuvw^") + kR19, kRemote).text,
              QStringLiteral("Abcdefghijklmnopqrs"));
}

TEST(NetLineTest, BrokenLinesAreRefusedWithAReason)
{
    // Index 10 holds 42 and index 11 holds 41, so 41 now appears twice and 42 is missing while the
    // count stays at 52.
    std::vector<int> withDuplicate = OrderedDeck();
    withDuplicate[10] = withDuplicate[11];
    // Replaces the 52, so the cards remain distinct and just the range is broken.
    std::vector<int> with53 = OrderedDeck();
    with53[0] = 53;
    // Without card 1 there are 51 cards, and the player count stands where the 52nd card belongs.
    std::vector<int> shortDeck = OrderedDeck();
    shortDeck.pop_back();
    struct Case {
        int role;
        QString line;
        int error;
    };
    // 99999 and 40000 lie outside the 16-bit range. In a GS or MP line that gives errOverflow, but
    // a move line reports errInvalidCall for an oversized field. The PC rows each spoil one thing:
    // kind 9, card 5, build 14, a last table value of -1, too few fields, and a last table value
    // of 99999.
    const Case cases[] = {
        {kRemote, QStringLiteral("NM Carol"), errInvalidCall},                   // no "^"
        {kRemote, QStringLiteral("NM   ^") + kR19, errInvalidCall},             // no name
        {kHost, QStringLiteral("NM \x01\x02"), errInvalidCall},                  // nothing printable
        {kRemote, QStringLiteral("GS  20"), errInvalidCall},                    // below 21 points
        {kRemote, QStringLiteral("GS  99999"), errOverflow},
        {kRemote, QStringLiteral("GS # 25# 3# 10# 5# 8# 1#"), errInvalidCall},  // more rounds won than played
        {kRemote, QStringLiteral("GS # 25# 3# 10# 2#"), errInvalidCall},        // incomplete
        {kRemote, QStringLiteral("DK ") + DeckList(with53), errInvalidCall},
        {kRemote, QStringLiteral("DK ") + DeckList(withDuplicate), errInvalidCall},
        {kRemote, QStringLiteral("DK ") + DeckList(shortDeck), errInvalidCall},
        {kRemote, QStringLiteral("DK ") + DeckList(OrderedDeck(), 3, 0), errInvalidCall},
        {kRemote, QStringLiteral("DK ") + DeckList(OrderedDeck(), 2, 3), errInvalidCall},
        {kRemote, QStringLiteral("TR  3"), errInvalidCall},
        {kRemote, QStringLiteral("TR"), errInvalidCall},
        {kRemote, QStringLiteral("PC #9#1#0#0#0#0#0#0#0#0#0#0#0#0#0#"), errInvalidCall},
        {kRemote, QStringLiteral("PC #1#5#0#0#0#0#0#0#0#0#0#0#0#0#0#"), errInvalidCall},
        {kRemote, QStringLiteral("PC #2#1#14#0#0#0#0#0#0#0#0#0#0#0#0#"), errInvalidCall},
        {kRemote, QStringLiteral("PC #1#1#0#0#0#0#0#0#0#0#0#0#0#0#-1#"), errInvalidCall},
        {kRemote, QStringLiteral("PC #1#1#0#"), errInvalidCall},
        {kHost, QStringLiteral("PC #1#1#0#0#0#0#0#0#0#0#0#0#0#0#99999#"), errInvalidCall},
        {kRemote, QStringLiteral("MP # 5"), errInvalidCall},
        {kRemote, QStringLiteral("MP # 40000"), errOverflow},
    };
    for (const Case& c : cases) {
        const NetLine r = ParseNetLine(c.line, c.role);
        EXPECT_EQ(r.error, c.error) << c.line.toStdString();
        // A refused line carries kCodeNone just as an unknown one does, so error is what separates
        // the two. A caller that looks at the code alone would take a broken line for one to
        // ignore.
        EXPECT_EQ(r.code, kCodeNone) << c.line.toStdString();
        EXPECT_FALSE(r.description.isEmpty()) << c.line.toStdString();
    }
}

// These are values the remote refuses, such as 7 for TR or 5 for MP. Move lines are not exempt:
// the host refuses a PC line with a bad field too.
TEST(NetLineTest, OnlyTheRemoteChecksWhatTheHostAloneSends)
{
    // The host receives bare acknowledgements of these; what follows the code is not its concern.
    EXPECT_EQ(ParseNetLine(QStringLiteral("TR  7"), kHost).code, kCodeTR);
    EXPECT_EQ(ParseNetLine(QStringLiteral("DK # 1#"), kHost).code, kCodeDK);
    EXPECT_EQ(ParseNetLine(QStringLiteral("MP # 5"), kHost).code, kCodeMP);
    EXPECT_EQ(ParseNetLine(QStringLiteral("GS  5"), kHost).code, kCodeGS);
}

TEST(NetFramingTest, ArrivalsBecomeLinesAsTheyComplete)
{
    struct Case {
        const char* name;
        std::vector<QString> arrivals;
        bool online;
        // Runs parallel to arrivals. An empty list means that the arrival was held and nothing was
        // handed on.
        std::vector<QStringList> handedOn;   // per arrival: the lines handed on
    };
    const QString rc = QStringLiteral("RC  1# 2#");
    // Online, text is held until an arrival ends with LF, and then all of it goes out together:
    // "GS  25" waits for the line after it although it is complete itself. Offline nothing waits,
    // so the last piece, "GO", comes out without an LF. The lines keep their LF when split.
    const Case cases[] = {
        {"a line split over two arrivals",
         {QStringLiteral("NM Ca"), QStringLiteral("rol\n")},
         true,
         {{}, {QStringLiteral("NM Carol\n")}}},
        {"a whole line and the start of another are held until the second completes",
         {QStringLiteral("GS  25\nMP # 2"), QStringLiteral("7\n")},
         true,
         {{}, {QStringLiteral("GS  25\n"), QStringLiteral("MP # 27\n")}}},
        {"several lines in one chunk, two of equal length",
         {QStringLiteral("MP # 30\nOK\nMP # 31\n")},
         true,
         {{QStringLiteral("MP # 30\n"), QStringLiteral("OK\n"), QStringLiteral("MP # 31\n")}}},
        {"a line held over three arrivals",
         {QStringLiteral("EG"), QString(), QStringLiteral("\n")},
         true,
         {{}, {}, {QStringLiteral("EG\n")}}},
        {"offline a chunk without its LF is handed on at once",
         {QStringLiteral("SY  1#x\nGO")},
         false,
         {{QStringLiteral("SY  1#x\n"), QStringLiteral("GO")}}},
        {"an empty line is a line", {QStringLiteral("\nOK\n")}, true, {{QStringLiteral("\n"), QStringLiteral("OK\n")}}},
        {"the last line of a chunk", {rc + QStringLiteral("\n")}, true, {{rc + QStringLiteral("\n")}}},
    };
    for (const Case& c : cases) {
        // A fresh inbox for each case, because held text carries over from one arrival to the
        // next.
        NetInbox inbox;
        // The loop indexes handedOn by arrival, so a row with unequal lists must stop here before
        // it reads past the end.
        ASSERT_EQ(c.arrivals.size(), c.handedOn.size()) << c.name;
        for (size_t i = 0; i < c.arrivals.size(); ++i) {
            const QString text = TakeArrival(inbox, c.arrivals[i], c.online);
            // TakeArrival returns an empty text while it holds everything back, and that stands
            // for no lines at all.
            const QStringList lines = text.isEmpty() ? QStringList() : SplitArrival(text);
            EXPECT_EQ(lines, c.handedOn[i]) << c.name << ", arrival " << i;
        }
        EXPECT_FALSE(inbox.pending) << c.name;
    }
}

TEST(NetFramingTest, OverlongLinesAreCutAndHeldTextStaysBounded)
{
    NetInbox inbox;
    // One endless line: what is held never exceeds one line's length.
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(TakeArrival(inbox, QString(5000, QLatin1Char('x')), true).isEmpty());
        EXPECT_LE(inbox.held.size(), kMaxNetLineLength);
    }
    const QString line = TakeArrival(inbox, QStringLiteral("y\n"), true);
    // The "y" falls beyond the limit and is dropped, but the LF is kept, so the cut line still
    // ends properly and the next one starts clean.
    EXPECT_EQ(line, QString(kMaxNetLineLength, QLatin1Char('x')) + QLatin1Char('\n'));

    // A stream that never ends an arrival on a line's end: its whole lines are
    // handed on before the held text grows beyond its bound.
    NetInbox many;
    QString handedOn;
    // 303 characters: an LF that ends the "E" held before it, a line of 300 x, and a new "E"
    // without its LF. As no arrival ends with LF, the usual moment for handing on never comes.
    const QString arrival = QLatin1Char('\n') + QString(300, QLatin1Char('x')) + QStringLiteral("\nE");
    for (int i = 0; i < 600; ++i) {
        handedOn += TakeArrival(many, arrival, true);
        // The bound allows one arrival on top of kMaxNetHeldText. The check stops at the first
        // arrival that breaks it.
        ASSERT_LE(many.held.size(), kMaxNetHeldText + arrival.size()) << i;
    }
    EXPECT_GT(handedOn.size(), kMaxNetHeldText);
    // The handed-on text starts with the first arrival less its final "E" and ends behind a
    // complete x line: the unfinished "E" is never handed on early, so no line is torn in two.
    EXPECT_TRUE(handedOn.startsWith(arrival.mid(0, arrival.size() - 1)));
    EXPECT_TRUE(handedOn.endsWith(QString(300, QLatin1Char('x')) + QLatin1Char('\n')));
}

TEST(NetFramingTest, ABatchTakesTheWaitingLinesUpToItsCount)
{
    struct Case {
        const char* name;
        // Raw bytes as they wait, before they become text; the expected length is a byte count.
        QByteArray waiting;
        int lines;
        qsizetype expected;
    };
    // With a batch of 2, "OK" and its LF take 3 bytes and "GS  21" with its LF 7, so 10 are taken
    // and "TR  1" stays. With a batch of 5 there are too few LFs, so all 8 bytes go, including the
    // unfinished "GS  2". TakeArrival is what holds such a beginning until the rest arrives.
    const Case cases[] = {
        {"nothing waiting", "", 32, 0},
        {"more lines than the batch: through the last LF of the batch", "OK\nGS  21\nTR  1\n", 2, 10},
        {"exactly the batch", "OK\nGS  21\n", 2, 10},
        {"fewer lines: everything, the start of the next line too", "OK\nGS  2", 5, 8},
        {"no LF at all: everything", "SY  1#Car", 1, 9},
        {"empty lines count", "\n\n\nOK\n", 3, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SliceLength(c.waiting, c.lines), c.expected) << c.name;
}

TEST(NetFramingTest, HeldTextGivesUpItsWholeLinesBeforeTheyMakeMoreThanABatch)
{
    // Every arrival completes the line held before it and starts another, so
    // no arrival ever ends with LF.
    NetInbox inbox;
    QString all;
    QString handedOn;
    int most = 0;
    for (int i = 0; i < 12000; ++i) {
        // The "OK" left over joins the next number: "0", then "OK1", then "OK2". Each arrival adds
        // one whole line, so the number of held lines grows by one until they are handed on.
        const QString arrival = QStringLiteral("%1\nOK").arg(i);
        all += arrival;
        const QString text = TakeArrival(inbox, arrival, true);
        if (!text.isEmpty())
            most = std::max(most, static_cast<int>(SplitArrival(text).size()));
        handedOn += text;
    }
    // Proves that lines were handed on at all; otherwise the upper limit below would pass with
    // nothing released.
    EXPECT_GE(most, 1);
    EXPECT_LE(most, kNetLinesPerSlice);
    // What was handed on plus what is still held must equal everything that arrived. The lines are
    // far too short to be cut, so any difference is lost or reordered text.
    EXPECT_EQ(handedOn + inbox.held, all) << "nothing is lost or reordered";
}

TEST(NetDeckTest, ADeckMustBeAPermutationForTwoPlayers)
{
    // An empty result means that the deck is acceptable; otherwise the text names the problem. The
    // first player may be 0 or 2 here, while 3 is refused in the DK rows above.
    EXPECT_EQ(DeckListProblem(DeckList(OrderedDeck(), 2, 0)), QString());
    EXPECT_EQ(DeckListProblem(DeckList(OrderedDeck(), 2, 2)), QString());
    EXPECT_FALSE(DeckListProblem(QStringLiteral("# 1#")).isEmpty());
    EXPECT_FALSE(DeckListProblem(QString()).isEmpty());
}
