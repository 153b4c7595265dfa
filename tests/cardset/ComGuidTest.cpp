// Identifiers: the braced text form both ways.

#include "cardset/trelkin.h"

#include <gtest/gtest.h>

TEST(ComGuidTest, PrintsAndParsesTheBracedForm)
{
    // The counting pattern shows the byte order: the first three fields print as whole numbers,
    // the eight bytes one by one, with a dash after the second of them. The all-zero case fails if
    // leading zeros are dropped.
    const std::pair<ComGuid, const char*> cases[] = {
        {CLSID_clsCards, "{7C54EE97-85FE-49D1-AC86-D05FB084C918}"},
        {IID__clsCards, "{245F8667-3CDC-4CE7-BEFE-C22BDEB7C05B}"},
        {LIBID_trelkin, "{11459C9A-A4B6-4CCF-9C8B-6A4F983E6514}"},
        {ComGuid{0x01234567, 0x89AB, 0xCDEF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}},
         "{01234567-89AB-CDEF-0123-456789ABCDEF}"},
        {ComGuid{0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0}}, "{00000000-0000-0000-0000-000000000000}"},
        {ComGuid{0xFFFFFFFF, 0xFFFF, 0xFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
         "{FFFFFFFF-FFFF-FFFF-FFFF-FFFFFFFFFFFF}"},
    };
    for (const auto& [guid, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(guid.ToString(), QLatin1String(text));
        EXPECT_EQ(ComGuid::FromString(QString::fromLatin1(text)), guid);
        // Printing gives capitals only, while parsing takes either case.
        EXPECT_EQ(ComGuid::FromString(QString::fromLatin1(text).toLower()), guid);
    }
    EXPECT_NE(CLSID_clsCards, IID__clsCards);
}

TEST(ComGuidTest, RefusesMalformedText)
{
    // Apart from the two empty forms, the texts are near misses: braces missing or replaced, a
    // digit too many or too few, a dash one place off with the length unchanged, a character that
    // is no hex digit, or something outside the braces. The plus sign and the inner space matter
    // because general number parsers often accept them.
    const char* const cases[] = {
        "",
        "{}",
        "7C54EE97-85FE-49D1-AC86-D05FB084C918",
        "{7C54EE97-85FE-49D1-AC86-D05FB084C918",
        "7C54EE97-85FE-49D1-AC86-D05FB084C918}",
        "(7C54EE97-85FE-49D1-AC86-D05FB084C918)",
        "{7C54EE97-85FE-49D1-AC86-D05FB084C9180}",
        "{7C54EE97-85FE-49D1-AC86-D05FB084C91}",
        "{7C54EE9-785FE-49D1-AC86-D05FB084C918}",
        "{7C54EE97-85FE-49D1-AC86D-05FB084C918}",
        "{7C54EE97-85FE-49D1-AC86-D05FB084C91G}",
        "{7C54EE97 85FE 49D1 AC86 D05FB084C918}",
        "{7C54EE97-85FE-49D1-AC86-D05FB084C91 }",
        "{+C54EE97-85FE-49D1-AC86-D05FB084C918}",
        "{7C54EE97-85FE-49D1-AC86-D05FB084C918} ",
        " {7C54EE97-85FE-49D1-AC86-D05FB084C918}",
        "{7C54EE97-85FE-49D1-AC86-D05FB084C918}{",
    };
    for (const char* text : cases)
        EXPECT_FALSE(ComGuid::FromString(QString::fromLatin1(text))) << '"' << text << '"';
    // A non-Latin digit is no hex digit.
    EXPECT_FALSE(ComGuid::FromString(QStringLiteral("{7C54EE97-85FE-49D1-AC86-D05FB084C91\u0661}")));
}
