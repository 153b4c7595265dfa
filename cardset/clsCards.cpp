/*
 * Serves card pictures, back colours and card names from a reference-counted component object, by
 * direct calls or through late-bound Invoke. A late-bound caller turns a name into a member id
 * with GetIDsOfNames; Invoke then checks the id, the argument count and the argument types before
 * it calls the method a direct caller would use. Those methods end in Finish, which stores the
 * outcome in lastError_ for GetErrorInfo and for Invoke's error parameter. A success wipes that
 * record, so an error has to be read before the next call on the same object.
 */
#include "clsCards.h"

#include "frmCards.h"

#include <memory>

namespace {

// Counts objects, not references. DllCanUnloadNow reads it through LiveObjects and reports the
// library in use while it is above zero.
std::atomic<int> gLiveObjects{0};

// The run-time error for an index outside a control array.
constexpr int kNoSuchControlElement = 340;

// The method names, in member-id order from memberGetNumberOfDecks.
const char* const kMemberNames[] = {"GetNumberOfDecks", "GetNumberOfBacks", "GetBackColor", "SetCardImage",
                                    "SetCardBack",      "GetCardSuit",      "GetCardValue"};
constexpr int kMembers = int(std::size(kMemberNames));
// 0x60030006 - 0x60030000 + 1 is 7, the length of the name table. A name added without a matching
// id stops the build; the order of the names is not checked.
static_assert(memberGetCardValue - memberGetNumberOfDecks + 1 == kMembers);

// The arguments each member takes, in member-id order.
constexpr uint32_t kParameterCounts[kMembers] = {0, 0, 1, 1, 2, 1, 1};

// An Invoke argument as a 16-bit integer; a Boolean is -1 or 0.
std::optional<int16_t> ToInt16(const Variant& value)
{
    if (const auto* i = std::get_if<int16_t>(&value))
        return *i;
    if (const auto* l = std::get_if<int32_t>(&value)) {
        // 32767 passes, while 32768 gives nullopt, which Invoke reports as a type mismatch instead
        // of wrapping to -32768.
        if (*l >= INT16_MIN && *l <= INT16_MAX)
            return static_cast<int16_t>(*l);
        return std::nullopt;
    }
    if (const auto* b = std::get_if<bool>(&value))
        return static_cast<int16_t>(*b ? -1 : 0);
    // Other contents, text for example, are refused rather than converted.
    return std::nullopt;
}

// A picture result as a Variant; the picture is deleted.
Variant TakePicture(QImage* picture)
{
    // The image is deleted on return, after the Variant has been built from it. The null pointer
    // of a failed call becomes a default Variant.
    const std::unique_ptr<QImage> owned(picture);
    return owned ? Variant(*owned) : Variant();
}

} // namespace

clsCards::clsCards() { ++gLiveObjects; }

clsCards::~clsCards() { --gLiveObjects; }

int clsCards::LiveObjects() { return gLiveObjects; }

HResult clsCards::QueryInterface(const ComGuid& iid, void** out)
{
    if (!out)
        return hrPointer;
    // The class has two interface bases, so the pointer must be cast to the base that was asked
    // for; the two addresses can differ.
    if (iid == IID_IUnknownBase || iid == IID_IDispatchBase || iid == IID__clsCards)
        *out = static_cast<_clsCards*>(this);
    else if (iid == IID_IErrorSource)
        *out = static_cast<IErrorSource*>(this);
    else {
        *out = nullptr;
        return hrNoInterface;
    }
    // This reference belongs to the caller, who gives it back with Release. The failing branch has
    // returned by now and adds none.
    AddRef();
    return hrOk;
}

uint32_t clsCards::AddRef() { return ++references_; }

uint32_t clsCards::Release()
{
    // The new count is kept in a local because references_ must not be read once the object has
    // deleted itself.
    const uint32_t left = --references_;
    if (left == 0)
        delete this;
    return left;
}

HResult clsCards::Finish(HResult status, const QString& description)
{
    if (Succeeded(status)) {
        lastError_ = {};
    } else {
        // A run-time error travels in the status's low word.
        const bool runtime = (uint32_t(status) >> 16) == 0x800Au;
        // 0x800A0154 has 0x800A in its high word and is stored as 0x154, which is 340.
        // hrCardStyle, 0x80047D90, has another high word and is stored whole.
        lastError_ = {runtime ? (status & 0xFFFF) : status, description};
    }
    return status;
}

HResult clsCards::GetErrorInfo(int32_t* number, QString* description)
{
    if (!number || !description)
        return hrPointer;
    *number = lastError_.number;
    *description = lastError_.description;
    // A number of 0 means that the last recorded call succeeded. This method does not go through
    // Finish, so reading the record leaves it in place.
    return lastError_.number ? hrOk : hrFalse;
}

HResult clsCards::GetTypeInfoCount(uint32_t* count)
{
    if (!count)
        return Finish(hrPointer);
    *count = 0;
    return Finish(hrOk);
}

HResult clsCards::GetTypeInfo(uint32_t, void** info)
{
    if (info)
        *info = nullptr;
    // No index is valid, in keeping with the count of 0 from GetTypeInfoCount.
    return Finish(hrBadIndex);
}

HResult clsCards::GetIDsOfNames(const QString* names, uint32_t count, int32_t* memberIds)
{
    if (count && (!names || !memberIds))
        return Finish(hrPointer);
    HResult status = hrOk;
    for (uint32_t n = 0; n < count; ++n) {
        // An unknown name keeps -1 and the loop goes on, so the names that were found still get
        // their ids although the status is hrMemberNotFound. "getcardsuit" matches entry 5 and
        // gives 0x60030005.
        memberIds[n] = -1;
        for (int m = 0; m < kMembers; ++m) {
            if (names[n].compare(QLatin1String(kMemberNames[m]), Qt::CaseInsensitive) == 0)
                memberIds[n] = memberGetNumberOfDecks + m;
        }
        if (memberIds[n] == -1)
            status = hrMemberNotFound;
    }
    return Finish(status);
}

HResult clsCards::Invoke(int32_t memberId, const Variant* args, uint32_t argCount, Variant* result,
                         ErrorRecord* error)
{
    // The offset from the first id indexes kParameterCounts: memberSetCardBack gives 4, whose
    // entry asks for two arguments.
    const int member = memberId - memberGetNumberOfDecks;
    if (member < 0 || member >= kMembers)
        return Finish(hrMemberNotFound);
    if (argCount != kParameterCounts[member])
        return Finish(hrBadParamCount);
    if (argCount && !args)
        return Finish(hrPointer);
    // Two slots cover the largest entry of kParameterCounts. The methods take pointers, so the
    // converted arguments need storage here, in the order of the method's parameters.
    int16_t a[2] = {};
    for (uint32_t n = 0; n < argCount; ++n) {
        const std::optional<int16_t> value = ToInt16(args[n]);
        if (!value)
            return Finish(hrTypeMismatch);
        a[n] = *value;
    }

    HResult status = hrOk;
    Variant value;
    switch (memberId) {
    case memberGetNumberOfDecks:
    case memberGetNumberOfBacks: {
        int16_t number = 0;
        status = memberId == memberGetNumberOfDecks ? GetNumberOfDecks(&number) : GetNumberOfBacks(&number);
        value = number;
        break;
    }
    case memberGetBackColor: {
        int32_t colour = 0;
        status = GetBackColor(&a[0], &colour);
        value = colour;
        break;
    }
    case memberSetCardImage: {
        QImage* picture = nullptr;
        status = SetCardImage(&a[0], &picture);
        value = TakePicture(picture);
        break;
    }
    case memberSetCardBack: {
        QImage* picture = nullptr;
        status = SetCardBack(&a[0], &a[1], &picture);
        value = TakePicture(picture);
        break;
    }
    default: {
        QString text;
        status = memberId == memberGetCardSuit ? GetCardSuit(&a[0], &text) : GetCardValue(&a[0], &text);
        value = text;
        break;
    }
    }
    // A failed method still overwrites the caller's result, with 0 for a colour or a default
    // Variant for a picture. The refusals above return earlier and leave both result and error
    // untouched.
    if (result)
        *result = std::move(value);
    // The method just called has filled lastError_ through Finish, so the record copied here
    // belongs to this call.
    if (Failed(status) && error)
        *error = lastError_;
    return status;
}

HResult clsCards::GetNumberOfDecks(int16_t* result)
{
    if (!result)
        return Finish(hrPointer);
    *result = frmCards::kFaceSheets;
    return Finish(hrOk);
}

HResult clsCards::GetNumberOfBacks(int16_t* result)
{
    if (!result)
        return Finish(hrPointer);
    *result = frmCards::kBacks;
    return Finish(hrOk);
}

HResult clsCards::GetBackColor(int16_t* which, int32_t* result)
{
    if (!which || !result)
        return Finish(hrPointer);
    *result = 0;
    // Backs run from 0 to 8. Index 9 fails with run-time error 340, unlike SetCardBack, which
    // answers the same index with hrCardStyle.
    if (*which < 0 || *which >= frmCards::kBacks)
        return Finish(hrRuntimeError(kNoSuchControlElement),
                      QStringLiteral("Control array element '%1' doesn't exist").arg(*which));
    *result = frmCards::BackColor(*which);
    return Finish(hrOk);
}

HResult clsCards::SetCardImage(int16_t* index, QImage** result)
{
    if (!index || !result)
        return Finish(hrPointer);
    *result = nullptr;
    // The range check has to come first, because imgCard indexes its array without one. The caller
    // gets a new QImage, so deleting it leaves the stored sheet alone.
    if (*index < 0 || *index >= frmCards::kFaceSheets)
        return Finish(hrCardStyle, QStringLiteral("Card Face style doesn't exist"));
    *result = new QImage(frmCards::imgCard(*index));
    return Finish(hrOk);
}

HResult clsCards::SetCardBack(int16_t* index, int16_t* smallSize, QImage** result)
{
    if (!index || !smallSize || !result)
        return Finish(hrPointer);
    *result = nullptr;
    // The index is checked for small pictures too. A small one succeeds with an empty QImage, not
    // a null pointer, and the caller still has to delete it.
    if (*index < 0 || *index >= frmCards::kBacks)
        return Finish(hrCardStyle, QStringLiteral("Card Back style doesn't exist"));
    // The small-size slots hold no picture.
    *result = *smallSize ? new QImage() : new QImage(frmCards::imgBack(*index));
    return Finish(hrOk);
}

// A suit spans 13 numbers: 13..25 are clubs, 26..38 diamonds and 39..51 hearts. From 52 up and
// from -13 down the text is empty, yet the call succeeds.
HResult clsCards::GetCardSuit(int16_t* x, QString* result)
{
    if (!x || !result)
        return Finish(hrPointer);
    // Integer division truncates toward zero, so -12..-1 are spades too.
    switch (*x / 13) {
    case 0: *result = QStringLiteral("SPADES"); break;
    case 1: *result = QStringLiteral("CLUBS"); break;
    case 2: *result = QStringLiteral("DIAMONDS"); break;
    case 3: *result = QStringLiteral("HEARTS"); break;
    default: result->clear(); break;
    }
    return Finish(hrOk);
}

HResult clsCards::GetCardValue(int16_t* x, QString* result)
{
    if (!x || !result)
        return Finish(hrPointer);
    // The remainder takes the sign of x; a negative one names nothing.
    const int r = *x % 13;
    // 22 leaves 9 and gives " 10", with a leading space; 25 leaves 12 and gives "KING". A negative
    // multiple of 13 leaves 0 and so gives "ACE".
    if (r < 0)
        result->clear();
    else if (r == 0)
        *result = QStringLiteral("ACE");
    else if (r <= 9)
        *result = QLatin1Char(' ') + QString::number(r + 1);
    else if (r == 10)
        *result = QStringLiteral("JACK");
    else if (r == 11)
        *result = QStringLiteral("QUEEN");
    else
        *result = QStringLiteral("KING");
    return Finish(hrOk);
}
