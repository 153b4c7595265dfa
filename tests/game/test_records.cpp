// The record layouts on disk, checked against byte offsets written out here
// independently of the code that writes them.

#include "game/modRecords.h"

#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// The cast keeps the low 16 bits, so -1 becomes the bytes FF FF. The array must already reach
// offset + 2, since nothing here makes it longer.
void Put16(QByteArray& b, int offset, int v) { qToLittleEndian<qint16>(static_cast<qint16>(v), b.data() + offset); }
void Put32(QByteArray& b, int offset, int32_t v) { qToLittleEndian<qint32>(v, b.data() + offset); }
void PutDouble(QByteArray& b, int offset, double v)
{
    // The double's bits are copied into an integer so that the byte order can be fixed whatever
    // the machine's own: 0.5 is 3FE0000000000000 in hex, which puts E0 and 3F in the last two
    // bytes.
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    qToLittleEndian<quint64>(bits, b.data() + offset);
}
void PutText(QByteArray& b, int offset, const QByteArray& text, int width)
{
    // Padding short text and cutting long text gives exactly width bytes, so the replacement
    // leaves the array's length and the later offsets alone.
    QByteArray field = text.leftJustified(width, ' ', true);
    b.replace(offset, width, field);
}

} // namespace

TEST(Records, LengthsOnDisk)
{
    // Each length follows from the layout: 1268 + 8 for the game, 146 + 8 for the player, 5 * 51
    // numbers of 2 bytes for the rounds.
    EXPECT_EQ(GameRecord{}.ToBytes().size(), 1276);
    EXPECT_EQ(PlayerRecord{}.ToBytes().size(), 154);
    EXPECT_EQ(RoundsRecord{}.ToBytes().size(), 510);
}

TEST(Records, GameRecordGoldenBytes)
{
    // The filled elements include far corners of the arrays, such as Deck[0][52] and
    // Centre[12][10], where a wrong stride or a shifted start shows. Fields left at 0 are checked
    // too, because expected starts as zeros.
    GameRecord g;
    g.Turn = 1;
    g.PlayerCount = 2;
    g.FirstPlayer = 2;
    g.LastCapturer = 1;
    g.PlayNumber = 3;
    g.GameOver = -1;
    g.GamePoints = 21;
    g.GameScore[1] = 7;
    g.GameScore[2] = 12;
    g.RoundsPlayed = 4;
    g.RoundTable[0][2] = 3;    // rounds won by player 2
    g.RoundTable[1][6] = 2;    // player 1's sweeps
    g.Hands[2][4] = 52;
    g.Hands[1][0] = 9;         // the position of player 1's build
    g.Deck[0][52] = 41;
    g.Deck[1][1] = 5;
    g.StockCount = 28;
    g.Captured[2][52] = 23;
    g.CapturedCount[2] = 14;
    g.Centre[12][10] = 13;
    g.Centre[3][0] = 9;
    g.PileCount[12] = 10;
    g.BuildKind[3] = 2;
    g.Description = QStringLiteral("^^Friday night");
    g.Elapsed = 0.5;

    QByteArray expected(1276, '\0');
    Put16(expected, 0, 1);
    Put16(expected, 2, 2);
    Put16(expected, 4, 2);
    Put16(expected, 6, 1);
    Put16(expected, 8, 3);
    Put16(expected, 10, -1);
    Put16(expected, 12, 21);
    Put16(expected, 14 + 2 * 1, 7);
    Put16(expected, 14 + 2 * 2, 12);
    Put16(expected, 24, 4);
    // The first index varies fastest on disk: element [i][j] of an array with n first indices is
    // number i + n * j. So RoundTable[0][2] is number 10, at byte 46, although in C++ memory it
    // would be number 2.
    Put16(expected, 26 + 2 * (0 + 5 * 2), 3);
    Put16(expected, 26 + 2 * (1 + 5 * 6), 2);
    Put16(expected, 96 + 2 * (2 + 5 * 4), 52);
    Put16(expected, 96 + 2 * (1 + 5 * 0), 9);
    Put16(expected, 146 + 2 * (0 + 2 * 52), 41);
    Put16(expected, 146 + 2 * (1 + 2 * 1), 5);
    Put16(expected, 358, 28);
    Put16(expected, 360 + 2 * (2 + 5 * 52), 23);
    Put16(expected, 890 + 2 * 2, 14);
    // Number 12 + 13 * 10 = 142 takes bytes 1184 and 1185, the last two before PileCount at 1186.
    Put16(expected, 900 + 2 * (12 + 13 * 10), 13);
    Put16(expected, 900 + 2 * (3 + 13 * 0), 9);
    Put16(expected, 1186 + 2 * 12, 10);
    Put16(expected, 1212 + 2 * 3, 2);
    PutText(expected, 1238, "^^Friday night", 30);
    PutDouble(expected, 1268, 0.5);

    EXPECT_EQ(g.ToBytes().toHex().toStdString(), expected.toHex().toStdString());
    EXPECT_EQ(GameRecord::FromBytes(expected).ToBytes(), expected) << "reading and writing back changes nothing";
}

TEST(Records, PlayerRecordGoldenBytes)
{
    PlayerRecord p;
    // The last letter is one byte in Windows-1252 but two in UTF-8, so a wrong encoding would
    // alter the field.
    p.Name = QStringLiteral("Zoë");
    p.FontSize = 14;
    p.TableBackground = QStringLiteral("None");
    p.WindowBackground = 3;
    p.Speed = 6;
    p.MoveSteps = 210;
    p.Reserved68 = 0x1234;
    p.NoIntroMusic = -1;
    p.CardSound = 2;
    p.FaceStyle = 4;
    p.BackStyle = 9;
    p.FontColor = 0x00C0FFFF;
    p.MatColor = 0xB3994D;
    p.Reserved86 = QByteArray::fromHex("01020304");
    p.PlaceHolder = -1;
    p.Reserved92 = 77;
    p.MenuStyle = -1;
    p.CompactLayout = -1;
    p.Extra[0] = 31;
    p.Extra[1] = 1;
    p.Extra[3] = -5;
    // An entry takes 16 bytes, four 16-bit numbers and a double, so the three start at 106, 122
    // and 138. The double of Stats[2] therefore lies at 138 + 8 = 146.
    p.Stats[0] = {12, 5, 0, 21, 0.0};
    p.Stats[1] = {9000, 0, 300, 15000, 0.0};
    p.Stats[2] = {0, 0, 0, 0, 2.25};

    QByteArray expected(154, '\0');
    PutText(expected, 0, QByteArray("Zo\xEB", 3), 20);   // Windows-1252
    Put16(expected, 20, 14);
    PutText(expected, 22, "None", 40);
    Put16(expected, 62, 3);
    Put16(expected, 64, 6);
    Put16(expected, 66, 210);
    Put16(expected, 68, 0x1234);
    Put16(expected, 70, -1);
    Put16(expected, 72, 2);
    Put16(expected, 74, 4);
    Put16(expected, 76, 9);
    Put32(expected, 78, 0x00C0FFFF);
    Put32(expected, 82, 0xB3994D);
    expected.replace(86, 4, QByteArray::fromHex("01020304"));
    Put16(expected, 90, -1);
    Put16(expected, 92, 77);
    Put16(expected, 94, -1);
    Put16(expected, 96, -1);
    Put16(expected, 98, 31);
    Put16(expected, 100, 1);
    Put16(expected, 104, -5);
    Put16(expected, 106, 12);
    Put16(expected, 108, 5);
    Put16(expected, 112, 21);
    Put16(expected, 122, 9000);
    Put16(expected, 126, 300);
    Put16(expected, 128, 15000);
    PutDouble(expected, 146, 2.25);

    EXPECT_EQ(p.ToBytes().toHex().toStdString(), expected.toHex().toStdString());
    const PlayerRecord back = PlayerRecord::FromBytes(expected);
    // The name comes back with the spaces that pad it to 20, hence the trim.
    EXPECT_EQ(back.Name.trimmed(), QStringLiteral("Zoë"));
    EXPECT_EQ(back.ToBytes(), expected) << "the reserved fields must survive a read and a write";
}

TEST(Records, RoundsRecordGoldenBytes)
{
    RoundsRecord r;
    r.Scores[1][1] = 6;
    r.Scores[2][1] = 5;
    r.Scores[2][50] = -3;
    r.Scores[4][50] = 11;

    QByteArray expected(510, '\0');
    Put16(expected, 2 * (1 + 5 * 1), 6);
    Put16(expected, 2 * (2 + 5 * 1), 5);
    Put16(expected, 2 * (2 + 5 * 50), -3);
    // The last element, number 4 + 5 * 50 = 254, fills bytes 508 and 509 and so ends the record.
    Put16(expected, 2 * (4 + 5 * 50), 11);
    EXPECT_EQ(r.ToBytes().toHex().toStdString(), expected.toHex().toStdString());
    EXPECT_EQ(RoundsRecord::FromBytes(expected).ToBytes(), expected);
}

TEST(Records, ARecordNeverWrittenReadsAsZeros)
{
    // A description of zero characters must stay as it is: padding it with spaces on the way out
    // would change bytes 1238 to 1267.
    const GameRecord g = GameRecord::FromBytes(QByteArray(1276, '\0'));
    EXPECT_EQ(g.Turn, 0);
    EXPECT_EQ(g.Description.at(0), QChar(0));
    EXPECT_EQ(g.ToBytes(), QByteArray(1276, '\0'));
}
