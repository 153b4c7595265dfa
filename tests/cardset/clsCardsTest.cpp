// clsCards through the real path: the staged library registered by
// verrano-regsvr into a fresh home, created by class identifier, called
// through its interface.

#include "CardsetSupport.h"

#include "platform/RuntimeError.h"

namespace {

constexpr QSize kSheetSize(927, 394);
constexpr QSize kBackSize(71, 96);
const QString kNoFace = QStringLiteral("Card Face style doesn't exist");
const QString kNoBack = QStringLiteral("Card Back style doesn't exist");

// The expected pictures come from Qt resources, numbered from 0 like the indexes of the interface.
// A missing resource gives a null image without any error, so the tests check the size too and not
// just equality.
QImage Face(int n) { return QImage(QStringLiteral(":/trelkin/face/%1").arg(n)); }
QImage Back(int n) { return QImage(QStringLiteral(":/trelkin/back/%1").arg(n)); }

// The run-time error the program would raise for status on object.
std::optional<RuntimeError> ErrorOf(HResult status, IUnknownBase* object)
{
    // CheckComResult is the step that turns a status into a raised error, so the tests see the
    // number and the text a caller would get. When nothing is raised the result is empty.
    try {
        CheckComResult(status, object);
    } catch (const RuntimeError& error) {
        return error;
    }
    return std::nullopt;
}

} // namespace

TEST_F(CardsTest, CountsDecksAndBacks)
{
    int16_t decks = 0, backs = 0;
    EXPECT_EQ(cards_->GetNumberOfDecks(&decks), hrOk);
    EXPECT_EQ(cards_->GetNumberOfBacks(&backs), hrOk);
    EXPECT_EQ(decks, 3);
    EXPECT_EQ(backs, 9);
}

TEST_F(CardsTest, SetCardImageGivesTheSheetOrTheFaceStyleError)
{
    struct Case {
        int16_t index;
        bool exists;
    };
    // The three decks are 0 to 2, so 3 is the first index past the end; -1 and INT16_MIN probe the
    // lower side.
    for (const Case c : {Case{0, true}, Case{1, true}, Case{2, true}, Case{3, false}, Case{-1, false},
                         Case{INT16_MIN, false}}) {
        SCOPED_TRACE(c.index);
        // The index is passed by pointer, so a copy is handed over and compared afterwards to show
        // that the call leaves it alone.
        int16_t index = c.index;
        QImage* raw = nullptr;
        const HResult status = cards_->SetCardImage(&index, &raw);
        // Ownership is taken before any assertion, so the picture is freed even when one of them
        // ends the test early.
        const Picture picture(raw);
        EXPECT_EQ(index, c.index);
        if (c.exists) {
            ASSERT_EQ(status, hrOk);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->size(), kSheetSize);
            EXPECT_EQ(*picture, Face(c.index));
        } else {
            EXPECT_EQ(status, hrCardStyle);
            EXPECT_FALSE(picture);
            // The error has to be read before the next successful call on this object, because
            // that call clears it.
            const auto error = ErrorOf(status, cards_.get());
            ASSERT_TRUE(error);
            // This is the status itself read as a signed 32-bit number: 0x80047D90, which is
            // 0x80040000 plus 32144.
            EXPECT_EQ(error->Number(), -2147189360);
            EXPECT_EQ(error->Description(), kNoFace);
        }
    }
}

TEST_F(CardsTest, SetCardBackGivesTheBackAnEmptySmallSlotOrTheBackStyleError)
{
    struct Case {
        int16_t index;
        int16_t smallSize;
        // The enumerators stay inside Case, so Back on its own still names the helper that loads
        // the expected picture.
        enum { Back, Empty, Error } outcome;
    };
    // smallSize works as a flag, with 1 and -1 both asking for the small picture. A bad index
    // fails whatever the flag says: 9 gives the error with 0 and with -1, although 0 with -1
    // succeeds.
    const Case cases[] = {{8, 0, Case::Back},   {0, 0, Case::Back},   {4, 0, Case::Back},
                          {0, -1, Case::Empty}, {8, 1, Case::Empty},  {9, 0, Case::Error},
                          {-1, 0, Case::Error}, {9, -1, Case::Error}, {20, -1, Case::Error}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.index << " small " << c.smallSize);
        int16_t index = c.index, smallSize = c.smallSize;
        QImage* raw = nullptr;
        const HResult status = cards_->SetCardBack(&index, &smallSize, &raw);
        const Picture picture(raw);
        switch (c.outcome) {
        case Case::Back:
            ASSERT_EQ(status, hrOk);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->size(), kBackSize);
            EXPECT_EQ(*picture, Back(c.index));
            break;
        case Case::Empty:
            ASSERT_EQ(status, hrOk);
            // An empty slot is a success: the caller receives a picture object to own, and the
            // image in it is null. In the error case the pointer itself is null.
            ASSERT_TRUE(picture);
            EXPECT_TRUE(picture->isNull());
            break;
        case Case::Error:
            EXPECT_EQ(status, hrCardStyle);
            EXPECT_FALSE(picture);
            const auto error = ErrorOf(status, cards_.get());
            ASSERT_TRUE(error);
            EXPECT_EQ(error->Number(), -2147189360);
            EXPECT_EQ(error->Description(), kNoBack);
            break;
        }
    }
}

TEST_F(CardsTest, PicturesAreDistinctAndTheCallerOwnsItsCopy)
{
    for (int16_t a = 0; a < 9; ++a) {
        // Starting b after a compares each pair once, 36 pairs for the nine backs.
        for (int16_t b = a + 1; b < 9; ++b) {
            int16_t ia = a, ib = b, large = 0;
            QImage *pa = nullptr, *pb = nullptr;
            ASSERT_EQ(cards_->SetCardBack(&ia, &large, &pa), hrOk);
            ASSERT_EQ(cards_->SetCardBack(&ib, &large, &pb), hrOk);
            // The temporary Pictures own both images and free them at the end of the statement.
            EXPECT_NE(*Picture(pa), *Picture(pb)) << "backs " << a << " and " << b;
        }
    }

    int16_t index = 1;
    QImage* first = nullptr;
    ASSERT_EQ(cards_->SetCardImage(&index, &first), hrOk);
    const Picture mine(first);
    // Painting over the first copy must not reach the library's own sheet; the second request
    // would show it if the two shared their pixels.
    mine->fill(Qt::magenta);
    QImage* second = nullptr;
    ASSERT_EQ(cards_->SetCardImage(&index, &second), hrOk);
    EXPECT_EQ(*Picture(second), Face(1));
}

TEST_F(CardsTest, GetBackColorGivesTheColourOfEachBack)
{
    const int32_t colours[9] = {0x00404040, 0x00404000, 0x00000080, 0x00404040, 0x00E0E0E0,
                                0x00C0C0C0, 0x00004000, 0x00004000, 0x00E0E0E0};
    for (int16_t n = 0; n < 9; ++n) {
        int16_t which = n;
        // None of the expected colours is -1, so an output that was never written would be
        // noticed.
        int32_t colour = -1;
        EXPECT_EQ(cards_->GetBackColor(&which, &colour), hrOk);
        EXPECT_EQ(colour, colours[n]) << "back " << n;
    }
}

TEST_F(CardsTest, GetBackColorOutsideTheBacksFailsWithTheMissingElementError)
{
    for (const int16_t n : {int16_t(9), int16_t(-1), int16_t(20)}) {
        SCOPED_TRACE(n);
        int16_t which = n;
        int32_t colour = -1;
        const HResult status = cards_->GetBackColor(&which, &colour);
        EXPECT_TRUE(Failed(status));
        // A failure writes 0 over the starting -1, so the caller does not keep an old colour.
        EXPECT_EQ(colour, 0);
        const auto error = ErrorOf(status, cards_.get());
        ASSERT_TRUE(error);
        EXPECT_EQ(error->Number(), 340);
        // The text carries the index as it was passed, sign included: -1 gives "Control array
        // element '-1' doesn't exist".
        EXPECT_EQ(error->Description(), QStringLiteral("Control array element '%1' doesn't exist").arg(n));
    }
}

TEST_F(CardsTest, GetCardSuitDividesTowardZero)
{
    // The suit is the card divided by 13, cut toward zero. 38 / 13 is 2, diamonds; 52 / 13 is 4,
    // past hearts, and gives an empty name. -12 / 13 is 0, so -12 still counts as spades, while
    // -13 / 13 is -1 and has no name.
    const std::pair<int16_t, const char*> cases[] = {
        {0, "SPADES"}, {12, "SPADES"}, {13, "CLUBS"}, {26, "DIAMONDS"}, {38, "DIAMONDS"}, {39, "HEARTS"},
        {51, "HEARTS"}, {52, ""}, {-1, "SPADES"}, {-12, "SPADES"}, {-13, ""}, {INT16_MAX, ""}, {INT16_MIN, ""}};
    for (const auto& [x, suit] : cases) {
        int16_t card = x;
        // The starting text tells an empty name written by the call from an output left untouched.
        // A card without a suit is no error, so the status is success throughout.
        QString name = QStringLiteral("unchanged");
        EXPECT_EQ(cards_->GetCardSuit(&card, &name), hrOk);
        EXPECT_EQ(name, QLatin1String(suit)) << "card " << x;
    }
}

TEST_F(CardsTest, GetCardValueTakesTheRemainderWithTheSignOfTheCard)
{
    // The value is the remainder by 13, with no upper limit on the card: 52 leaves 0 and is an
    // ace, although it has no suit. -14 leaves -1 and INT16_MIN leaves -8, both without a name,
    // but -13 leaves 0 and is an ace again. Number names begin with a space.
    const std::pair<int16_t, const char*> cases[] = {
        {0, "ACE"},   {1, " 2"},     {8, " 9"},     {9, " 10"}, {10, "JACK"}, {11, "QUEEN"}, {12, "KING"},
        {13, "ACE"},  {51, "KING"},  {52, "ACE"},   {-1, ""},   {-12, ""},    {-13, "ACE"},  {-14, ""},
        {INT16_MIN, ""}};
    for (const auto& [x, value] : cases) {
        int16_t card = x;
        QString name = QStringLiteral("unchanged");
        EXPECT_EQ(cards_->GetCardValue(&card, &name), hrOk);
        EXPECT_EQ(name, QLatin1String(value)) << "card " << x;
    }
}

TEST_F(CardsTest, ASuccessfulCallClearsTheErrorInformation)
{
    int16_t index = 3;
    QImage* picture = nullptr;
    // This failure is provoked only to leave error information on the object for the next call to
    // clear.
    ASSERT_EQ(cards_->SetCardImage(&index, &picture), hrCardStyle);

    int16_t decks = 0;
    const HResult status = cards_->GetNumberOfDecks(&decks);
    EXPECT_NO_THROW(CheckComResult(status, cards_.get()));

    void* raw = nullptr;
    ASSERT_EQ(cards_->QueryInterface(IID_IErrorSource, &raw), hrOk);
    const ComPtr<IErrorSource> source(raw);
    // Both outputs start with stale values, so the checks show that they are reset even when
    // hrFalse reports that there is no error to give.
    int32_t number = -1;
    QString description = QStringLiteral("stale");
    EXPECT_EQ(source->GetErrorInfo(&number, &description), hrFalse);
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(description.isEmpty());
}

TEST_F(CardsTest, AFailureWithoutErrorInformationRaisesItsStatus)
{
    void* raw = nullptr;
    const ComGuid unknown{0x01234567, 0x89AB, 0xCDEF, {1, 2, 3, 4, 5, 6, 7, 8}};
    // A refused QueryInterface records no description on the object, so the raised error falls
    // back to the status as its number.
    const HResult status = cards_->QueryInterface(unknown, &raw);
    const auto error = ErrorOf(status, cards_.get());
    ASSERT_TRUE(error);
    EXPECT_EQ(error->Number(), hrNoInterface);

    // With no object there is nothing to ask for details, and the status is again used as the
    // number.
    const auto withoutObject = ErrorOf(hrClassNotAvailable, nullptr);
    ASSERT_TRUE(withoutObject);
    EXPECT_EQ(withoutObject->Number(), hrClassNotAvailable);
}

TEST_F(CardsTest, QueryInterfaceGivesTheKnownInterfacesOfOneObject)
{
    void* raw = nullptr;
    const ComGuid unknown{0x01234567, 0x89AB, 0xCDEF, {1, 2, 3, 4, 5, 6, 7, 8}};
    // A pointer that is not null shows that the refusal clears the output.
    raw = &raw;
    EXPECT_EQ(cards_->QueryInterface(unknown, &raw), hrNoInterface);
    EXPECT_EQ(raw, nullptr);
    EXPECT_EQ(cards_->QueryInterface(IID_IClassFactoryBase, &raw), hrNoInterface);

    // Every interface leads back to the same object.
    void* identity = nullptr;
    // Pointers to different interfaces of one object may differ in value, so identity is compared
    // only through IUnknownBase, which must give the same address whichever interface it is asked
    // from.
    ASSERT_EQ(cards_->QueryInterface(IID_IUnknownBase, &identity), hrOk);
    const ComPtr<IUnknownBase> object(identity);
    for (const ComGuid& iid : {IID_IDispatchBase, IID__clsCards, IID_IErrorSource}) {
        SCOPED_TRACE(iid.ToString().toStdString());
        void* other = nullptr;
        ASSERT_EQ(cards_->QueryInterface(iid, &other), hrOk);
        // The raw pointer belongs to another interface, and holding it this way works only while
        // each of these interfaces begins with IUnknownBase.
        const ComPtr<IUnknownBase> held(other);
        void* back = nullptr;
        ASSERT_EQ(held->QueryInterface(IID_IUnknownBase, &back), hrOk);
        const ComPtr<IUnknownBase> same(back);
        EXPECT_EQ(same.get(), object.get());
    }
}

// --- Late binding ------------------------------------------------------------

class CardsDispatchTest : public CardsTest {
protected:
    // Gathers what one late-bound call gives back, so a test can look at the status, the result
    // and the error record together.
    struct Outcome {
        HResult status;
        Variant result;
        ErrorRecord error;
    };
    // Calls a member the way a late-bound caller does. Arguments go in the method's own order,
    // first one first, and not reversed as in classic Automation: for SetCardBack the index comes
    // before the small flag.
    Outcome Call(int32_t member, std::vector<Variant> args)
    {
        Outcome out{hrOk, Variant(), ErrorRecord()};
        out.status = cards_->Invoke(member, args.data(), uint32_t(args.size()), &out.result, &out.error);
        return out;
    }
};

TEST_F(CardsDispatchTest, InvokeReachesEveryMethodByMemberId)
{
    struct Case {
        int32_t member;
        std::vector<Variant> args;
        Variant result;
    };
    // Arguments are converted to the method's 16-bit parameters: a 32-bit 6 or 9 is accepted
    // because it fits, and the small flag may be a boolean or a number. True becomes -1, whose
    // remainder by 13 is -1, hence the empty card value.
    const Case cases[] = {
        {memberGetNumberOfDecks, {}, int16_t(3)},
        {memberGetNumberOfBacks, {}, int16_t(9)},
        {memberGetBackColor, {int16_t(2)}, int32_t(0x00000080)},
        {memberGetBackColor, {int32_t(6)}, int32_t(0x00004000)},
        {memberSetCardImage, {int16_t(2)}, Face(2)},
        {memberSetCardBack, {int16_t(8), false}, Back(8)},
        {memberSetCardBack, {int16_t(0), true}, QImage()},
        {memberSetCardBack, {int16_t(3), int16_t(-1)}, QImage()},
        {memberGetCardSuit, {int16_t(51)}, QStringLiteral("HEARTS")},
        {memberGetCardSuit, {int16_t(-1)}, QStringLiteral("SPADES")},
        {memberGetCardValue, {int32_t(9)}, QStringLiteral(" 10")},
        {memberGetCardValue, {true}, QString()},   // True is -1
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.member);
        const Outcome out = Call(c.member, c.args);
        EXPECT_EQ(out.status, hrOk);
        // The type has to match as well as the value, so the message gives the index of the type
        // that came back.
        EXPECT_TRUE(out.result == c.result) << "result of type " << out.result.index();
    }
    const Outcome picture = Call(memberSetCardImage, {int16_t(0)});
    ASSERT_TRUE(std::holds_alternative<QImage>(picture.result));
    EXPECT_EQ(std::get<QImage>(picture.result).size(), kSheetSize);
}

TEST_F(CardsDispatchTest, InvokeReportsTheMethodsErrors)
{
    struct Case {
        int32_t member;
        std::vector<Variant> args;
        HResult status;
        int32_t number;
        QString description;
    };
    // For a card style the status and the recorded number are the same value. For the array
    // element they differ: the record holds the plain 340, and the status is that number wrapped
    // by hrRuntimeError.
    const Case cases[] = {
        {memberSetCardImage, {int16_t(3)}, hrCardStyle, hrCardStyle, kNoFace},
        {memberSetCardImage, {int16_t(-1)}, hrCardStyle, hrCardStyle, kNoFace},
        {memberSetCardBack, {int16_t(9), false}, hrCardStyle, hrCardStyle, kNoBack},
        {memberGetBackColor, {int16_t(9)}, hrRuntimeError(340), 340,
         QStringLiteral("Control array element '9' doesn't exist")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description.toStdString());
        const Outcome out = Call(c.member, c.args);
        EXPECT_EQ(out.status, c.status);
        EXPECT_EQ(out.error.number, c.number);
        EXPECT_EQ(out.error.description, c.description);
    }
}

TEST_F(CardsDispatchTest, InvokeRefusesUnknownMembersAndWrongArguments)
{
    struct Case {
        int32_t member;
        std::vector<Variant> args;
        HResult status;
    };
    // The first two identifiers lie just outside the range at either end. Conversion does not
    // stretch: 40000 is above the 16-bit limit of 32767 and is refused instead of wrapping, the
    // text "1" is not read as a number, and an empty Variant does not count as 0.
    const Case cases[] = {
        {memberGetNumberOfDecks - 1, {}, hrMemberNotFound},
        {memberGetCardValue + 1, {int16_t(0)}, hrMemberNotFound},
        {0, {}, hrMemberNotFound},
        {memberGetNumberOfDecks, {int16_t(1)}, hrBadParamCount},
        {memberGetBackColor, {}, hrBadParamCount},
        {memberSetCardBack, {int16_t(1)}, hrBadParamCount},
        {memberSetCardImage, {QStringLiteral("1")}, hrTypeMismatch},
        {memberSetCardBack, {int16_t(1), QImage()}, hrTypeMismatch},
        {memberGetCardSuit, {int32_t(40000)}, hrTypeMismatch},
        {memberGetCardSuit, {Variant()}, hrTypeMismatch},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.member << " with " << c.args.size());
        EXPECT_EQ(Call(c.member, c.args).status, c.status);
    }
}

TEST_F(CardsDispatchTest, GetIDsOfNamesMapsTheMethodNames)
{
    // The names stand in the order of their identifiers, and the last two in other letter case,
    // since the lookup ignores case.
    const QString names[] = {QStringLiteral("GetNumberOfDecks"), QStringLiteral("GetNumberOfBacks"),
                             QStringLiteral("GetBackColor"),     QStringLiteral("SetCardImage"),
                             QStringLiteral("SetCardBack"),      QStringLiteral("getcardsuit"),
                             QStringLiteral("GETCARDVALUE")};
    int32_t ids[7] = {};
    ASSERT_EQ(cards_->GetIDsOfNames(names, 7, ids), hrOk);
    // Identifiers run on without gaps from 0x60030000, so GetCardValue, the seventh, is
    // 0x60030006. Callers may keep these numbers, so a new method must not shift them.
    for (int n = 0; n < 7; ++n)
        EXPECT_EQ(ids[n], 0x60030000 + n) << names[n].toStdString();

    const QString mixed[] = {QStringLiteral("SetCardBack"), QStringLiteral("Deal"), QString()};
    int32_t mixedIds[3] = {};
    // One unknown name fails the whole call, but the array is still filled: known names get their
    // identifier, the unknown and the empty one get -1.
    EXPECT_EQ(cards_->GetIDsOfNames(mixed, 3, mixedIds), hrMemberNotFound);
    EXPECT_EQ(mixedIds[0], memberSetCardBack);
    EXPECT_EQ(mixedIds[1], -1);
    EXPECT_EQ(mixedIds[2], -1);
}

TEST_F(CardsDispatchTest, MethodsAreCallableByName)
{
    struct Case {
        const char* name;
        std::vector<Variant> args;
        Variant result;
    };
    const Case cases[] = {
        {"GetNumberOfBacks", {}, int16_t(9)},
        {"GetCardValue", {int16_t(12)}, QStringLiteral("KING")},
        {"GetCardSuit", {int16_t(52)}, QString()},
        {"SetCardBack", {int16_t(0), true}, QImage()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QLatin1String(c.name);
        int32_t id = 0;
        // The identifier found by name is passed straight to Invoke, the full path of a caller
        // that knows only the method's name.
        ASSERT_EQ(cards_->GetIDsOfNames(&name, 1, &id), hrOk);
        const Outcome out = Call(id, c.args);
        EXPECT_EQ(out.status, hrOk);
        EXPECT_TRUE(out.result == c.result);
    }
}
