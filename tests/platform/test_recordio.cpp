/*
 * Pins the byte layout of fixed-width records and the conversions behind them: little-endian
 * integers, Windows-1252 text, and dates held as doubles. A RecordWriter is given a size, filled
 * field by field, and its Data() compared with hex literals. Several tests then hand those bytes
 * to a RecordReader, which must ask for the same widths in the same order, because nothing in the
 * bytes marks where a field starts. The date helpers are checked on their own and then through the
 * writer.
 */
#include "platform/RecordIO.h"

#include <QDate>
#include <QTime>
#include <gtest/gtest.h>

namespace {

// Adjacent string literals are joined before the call, so callers can split the digits by field.
QByteArray Hex(const char* hex)
{
    return QByteArray::fromHex(hex);
}

QDateTime Local(int y, int m, int d, int h = 0, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s), Qt::LocalTime);
}

} // namespace

TEST(RecordIO, AMixedRecordHasTheseBytes)
{
    // 25 is the sum of the fields: 2 + 2 + 4 + 4 + 5 + 8.
    RecordWriter w(25);
    w.I16(258);
    w.I16(-2);
    w.I32(-1);
    w.I32(0x12345678);
    w.Text(QStringLiteral("Ann"), 5);
    w.Date(2.5);
    EXPECT_EQ(w.Position(), 25);
    // The low byte comes first: 258 is 0x0102 and is stored as 02 01, and the double 2.5,
    // 0x4004000000000000, ends in 04 40.
    EXPECT_EQ(w.Data(), Hex("0201" "feff" "ffffffff" "78563412" "416e6e2020" "0000000000000440"))
        << w.Data().toHex().toStdString();

    RecordReader r(w.Data());
    EXPECT_EQ(r.I16(), 258);
    EXPECT_EQ(r.I16(), -2);
    EXPECT_EQ(r.I32(), -1);
    EXPECT_EQ(r.I32(), 0x12345678);
    EXPECT_EQ(r.Text(5), QStringLiteral("Ann  ")) << "text reads back with its blanks";
    EXPECT_EQ(r.Date(), 2.5);
    EXPECT_EQ(r.Position(), 25);
}

TEST(RecordIO, SixteenBitIntegersKeepTheLowBits)
{
    // The value is a plain int, so it can exceed the field: 65537 is 0x10001 and keeps only
    // 0x0001, while 65535 keeps 0xffff, which reads back signed as -1.
    const struct {
        int value;
        const char* bytes;
        int16_t readBack;
    } cases[] = {
        {0, "0000", 0},          {1, "0100", 1},           {-1, "ffff", -1},        {32767, "ff7f", 32767},
        {-32768, "0080", -32768}, {32451, "c37e", 32451},  {65535, "ffff", -1},     {65537, "0100", 1},
    };
    for (const auto& c : cases) {
        RecordWriter w(2);
        w.I16(c.value);
        EXPECT_EQ(w.Data(), Hex(c.bytes)) << c.value;
        RecordReader r(w.Data());
        EXPECT_EQ(r.I16(), c.readBack) << c.value;
    }
}

TEST(RecordIO, ThirtyTwoBitIntegers)
{
    const struct {
        int32_t value;
        const char* bytes;
    } cases[] = {{-1, "ffffffff"}, {-2, "feffffff"}, {INT32_MIN, "00000080"}, {INT32_MAX, "ffffff7f"}, {100000, "a0860100"}};
    for (const auto& c : cases) {
        // Starting from size 0 shows that a write past the given size grows the data; the expected
        // result is four bytes long.
        RecordWriter w(0);
        w.I32(c.value);
        EXPECT_EQ(w.Data(), Hex(c.bytes)) << c.value;
        EXPECT_EQ(RecordReader(w.Data()).I32(), c.value);
    }
}

TEST(RecordIO, TextIsPaddedWithBlanksOrCut)
{
    RecordWriter w(10);
    w.Text(QStringLiteral("Bo"), 4);
    w.Text(QStringLiteral("Cassandra"), 3);
    w.Text(QString(), 2);
    // The explicit length 10 keeps the closing zero byte in the comparison: 4 + 3 + 2 written
    // bytes and one untouched.
    EXPECT_EQ(w.Data(), QByteArray("Bo  Cas  \0", 10)) << "the empty text is two blanks; the byte not written stays zero";
    EXPECT_EQ(w.Position(), 9);
}

TEST(RecordIO, BytesArePaddedWithZerosAndSkipLeavesZeros)
{
    RecordWriter w(8);
    w.Skip(1);
    w.Bytes(QByteArray("\x07\x08", 2), 4);
    w.Bytes(QByteArray("abcdef"), 2);
    EXPECT_EQ(w.Data(), Hex("00" "07080000" "6162" "00"));
    RecordReader r(w.Data());
    // One skipped byte plus the four-byte field puts the reader on "ab".
    r.Skip(5);
    EXPECT_EQ(r.Bytes(2), QByteArray("ab"));
}

TEST(RecordIO, Windows1252RoundTrip)
{
    const QString text = QStringLiteral("\u20AC caf\u00E9 \u201Cq\u201D \u2122 \u0178 \u00FF");
    const QByteArray bytes = ToAnsi(text);
    EXPECT_EQ(bytes, Hex("80" "20636166e9" "20" "937194" "20" "99" "20" "9f" "20" "ff"))
        << bytes.toHex().toStdString();
    EXPECT_EQ(FromAnsi(bytes), text);

    // All 256 bytes survive a read and a write, the undefined ones included.
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString read = FromAnsi(all);
    EXPECT_EQ(read.size(), 256);
    EXPECT_EQ(ToAnsi(read), all);
    // These five bytes have no character in Windows-1252, so each maps to the code point of the
    // same number, which is what lets it be written back unchanged.
    for (int undefined : {0x81, 0x8D, 0x8F, 0x90, 0x9D})
        EXPECT_EQ(read.at(undefined).unicode(), undefined) << std::hex << undefined;
    EXPECT_EQ(read.at(0x80).unicode(), 0x20AC);
    EXPECT_EQ(read.at(0xE9).unicode(), 0xE9);
}

TEST(RecordIO, CharactersTheCodePageLacksBecomeQuestionMarks)
{
    // U+0080 becomes a question mark because byte 0x80 already stands for the euro sign.
    EXPECT_EQ(ToAnsi(QStringLiteral("\u0100\u20AC\u4E2D\u0080")), QByteArray("?\x80??"));
    // U+1F600 takes two UTF-16 units in a QString, so replacing unit by unit would give two marks.
    EXPECT_EQ(ToAnsi(QString::fromUcs4(U"a\U0001F600b")), QByteArray("a?b")) << "one mark per character";

    RecordWriter w(4);
    w.Text(QStringLiteral("\u00E9\u0101"), 4);
    EXPECT_EQ(w.Data(), Hex("e93f2020"));
}

TEST(RecordIO, ReadersPastTheEndReadZeros)
{
    RecordReader r(Hex("0102"));
    // The two bytes present fill the low half and the absent ones count as zero, giving
    // 0x00000201.
    EXPECT_EQ(r.I32(), 0x0201);
    EXPECT_EQ(r.I16(), 0);
    EXPECT_EQ(r.Date(), 0.0);
    EXPECT_EQ(r.Text(2), QString(2, QChar(0)));
    EXPECT_EQ(r.Bytes(3), QByteArray(3, '\0'));
    // The position moves by the full width of every field asked for, even though the data ended
    // after two bytes.
    EXPECT_EQ(r.Position(), 4 + 2 + 8 + 2 + 3);
}

TEST(RecordIO, DatesCountDaysFrom30December1899)
{
    EXPECT_EQ(DateFromDateTime(Local(1899, 12, 30)), 0.0);
    EXPECT_EQ(DateFromDateTime(Local(1899, 12, 31)), 1.0);
    EXPECT_EQ(DateFromDateTime(Local(1900, 1, 1)), 2.0);
    EXPECT_EQ(DateFromDateTime(Local(2024, 3, 15, 12)), 45366.5);
    EXPECT_EQ(DateFromDateTime(Local(2024, 3, 15, 18)), 45366.75);
    // The whole part picks the day and the size of the fraction gives the time: day -1 at 06:00 is
    // -1.25, not -0.75.
    EXPECT_EQ(DateFromDateTime(Local(1899, 12, 29, 6)), -1.25) << "before day 0 the fraction still counts forward";

    EXPECT_EQ(DateTimeFromDate(0.0), Local(1899, 12, 30));
    EXPECT_EQ(DateTimeFromDate(2.0), Local(1900, 1, 1));
    EXPECT_EQ(DateTimeFromDate(45366.5), Local(2024, 3, 15, 12));
    EXPECT_EQ(DateTimeFromDate(-1.25), Local(1899, 12, 29, 6));
    EXPECT_EQ(DateTimeFromDate(0.5).timeSpec(), Qt::LocalTime);

    // The first and last days a date can hold; beyond them a damaged record holds no date.
    EXPECT_EQ(DateTimeFromDate(2958465.0), Local(9999, 12, 31));
    EXPECT_EQ(DateTimeFromDate(-657434.0), Local(100, 1, 1));
    // Next to the first day beyond each end, 1e300 and -1e300 cover values that no integer day
    // count could hold.
    for (double days : {2958466.0, -657435.0, 1e300, -1e300})
        EXPECT_FALSE(DateTimeFromDate(days).isValid()) << days;

    const QDateTime when = Local(2023, 7, 4, 21, 15, 42);
    // 21:15:42 has no exact binary fraction, so this equality needs the way back to absorb the
    // rounding error.
    EXPECT_EQ(DateTimeFromDate(DateFromDateTime(when)), when);
    EXPECT_EQ(DateFromDateTime(when.toUTC()), DateFromDateTime(when)) << "the days are counted in local time";
}

TEST(RecordIO, TimesOfDayAreFractionsOfADay)
{
    // 43200 / 86400 is 0.5 and 5400 / 86400 is 1/16, both exact in binary, so strict equality
    // works; 3723 seconds is not, hence the looser comparison below.
    EXPECT_EQ(DateFromSeconds(12 * 3600), 0.5);
    EXPECT_EQ(DateFromSeconds(5400), 0.0625);
    EXPECT_EQ(DateFromSeconds(0), 0.0);
    EXPECT_EQ(SecondsFromDate(0.5), 43200.0);
    EXPECT_EQ(SecondsFromDate(0.0625), 5400.0);
    EXPECT_EQ(SecondsFromDate(45366.75), 64800.0) << "the time of day of a full date";
    EXPECT_DOUBLE_EQ(SecondsFromDate(DateFromSeconds(3723)), 3723.0);
    EXPECT_EQ(DateTimeFromDate(DateFromSeconds(5400)), Local(1899, 12, 30, 1, 30));

    RecordWriter w(8);
    w.Date(DateFromSeconds(12 * 3600));
    EXPECT_EQ(w.Data(), Hex("000000000000e03f")) << "12:00 is the double 0.5";
}
