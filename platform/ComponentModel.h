#pragma once
// The small component model that the program and its component libraries
// share: 128-bit identifiers, status codes, and reference-counted interfaces
// whose virtual methods keep a fixed slot order. Everything here is inline,
// so each side compiles its own copy and they share nothing but the objects
// they pass.

#include <QImage>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <variant>

// ---------------------------------------------------------------------------
// Identifiers: 128 bits, written "{7C54EE97-85FE-49D1-AC86-D05FB084C918}".

struct ComGuid {
    uint32_t data1;
    uint16_t data2;
    uint16_t data3;
    uint8_t data4[8];

    friend constexpr bool operator==(const ComGuid&, const ComGuid&) = default;

    // Upper-case hex with braces.
    QString ToString() const
    {
        return QString::asprintf("{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}", data1, data2, data3,
                                 data4[0], data4[1], data4[2], data4[3], data4[4], data4[5], data4[6], data4[7]);
    }

    // Exactly the braced form (hex digits in either case); anything else is refused.
    static std::optional<ComGuid> FromString(QStringView text)
    {
        if (text.size() != 38 || text.front() != u'{' || text.back() != u'}')
            return std::nullopt;
        uint8_t bytes[16];
        int count = 0;
        for (qsizetype i = 1; i < 37;) {
            if (i == 9 || i == 14 || i == 19 || i == 24) {
                if (text[i] != u'-')
                    return std::nullopt;
                ++i;
                continue;
            }
            const int high = HexDigit(text[i]);
            const int low = HexDigit(text[i + 1]);
            if (high < 0 || low < 0)
                return std::nullopt;
            bytes[count++] = static_cast<uint8_t>(high * 16 + low);
            i += 2;
        }
        ComGuid guid{};
        guid.data1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
        guid.data2 = static_cast<uint16_t>(bytes[4] << 8 | bytes[5]);
        guid.data3 = static_cast<uint16_t>(bytes[6] << 8 | bytes[7]);
        for (int k = 0; k < 8; ++k)
            guid.data4[k] = bytes[8 + k];
        return guid;
    }

private:
    static int HexDigit(QChar c)
    {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            return u - u'0';
        if (u >= u'A' && u <= u'F')
            return u - u'A' + 10;
        if (u >= u'a' && u <= u'f')
            return u - u'a' + 10;
        return -1;
    }
};

// ---------------------------------------------------------------------------
// Status codes: zero and positive succeed, negative fail.

using HResult = int32_t;

constexpr bool Succeeded(HResult status) { return status >= 0; }
constexpr bool Failed(HResult status) { return status < 0; }

inline constexpr HResult hrOk = 0;
inline constexpr HResult hrFalse = 1;   // success, but "no" (DllCanUnloadNow while in use)
inline constexpr HResult hrNoInterface = static_cast<HResult>(0x80004002u);
inline constexpr HResult hrPointer = static_cast<HResult>(0x80004003u);          // a required pointer was null
inline constexpr HResult hrInvalidArgument = static_cast<HResult>(0x80070057u);
inline constexpr HResult hrMemberNotFound = static_cast<HResult>(0x80020003u);
inline constexpr HResult hrTypeMismatch = static_cast<HResult>(0x80020005u);
inline constexpr HResult hrBadIndex = static_cast<HResult>(0x8002000Bu);
inline constexpr HResult hrBadParamCount = static_cast<HResult>(0x8002000Eu);
inline constexpr HResult hrNoAggregation = static_cast<HResult>(0x80040110u);
inline constexpr HResult hrClassNotAvailable = static_cast<HResult>(0x80040111u);
inline constexpr HResult hrRegistryWrite = static_cast<HResult>(0x80040201u);    // the registry could not be written
// A run-time error n of the object's own code travels as 0x800A0000 + n.
constexpr HResult hrRuntimeError(int number) { return static_cast<HResult>(0x800A0000u | uint32_t(number)); }

// ---------------------------------------------------------------------------
// Interfaces. Each is a table of virtual methods in a fixed order (the slot
// numbers below); none has a virtual destructor, because that would add
// slots. Objects are destroyed by their last Release.

// Slots 0-2.
class IUnknownBase {
public:
    // On success *out holds the object's interface iid, AddRef'd; otherwise null.
    virtual HResult QueryInterface(const ComGuid& iid, void** out) = 0;
    virtual uint32_t AddRef() = 0;    // the new reference count
    virtual uint32_t Release() = 0;   // the new reference count; 0 means destroyed

protected:
    ~IUnknownBase() = default;
};

// The values Invoke passes: 16-bit and 32-bit integers, a Boolean, text and
// pictures (a picture in a Variant belongs to the Variant).
using Variant = std::variant<std::monostate, int16_t, int32_t, bool, QString, QImage>;

// What a failed call reports: the error number and its description.
struct ErrorRecord {
    int32_t number = 0;
    QString description;
};

// Late-bound calls by member id. Slots 3-6.
class IDispatchBase : public IUnknownBase {
public:
    // The number of type descriptions the object gives (this library gives none).
    virtual HResult GetTypeInfoCount(uint32_t* count) = 0;
    virtual HResult GetTypeInfo(uint32_t index, void** info) = 0;
    // Maps count member names (case-insensitive) to member ids; an unknown
    // name gets -1 and the call fails with hrMemberNotFound.
    virtual HResult GetIDsOfNames(const QString* names, uint32_t count, int32_t* memberIds) = 0;
    // Calls member memberId with args[0..argCount) in the method's parameter
    // order. result may be null. When the method fails, its status is
    // returned and error (when not null) receives the error number and text.
    virtual HResult Invoke(int32_t memberId, const Variant* args, uint32_t argCount, Variant* result,
                           ErrorRecord* error) = 0;

protected:
    ~IDispatchBase() = default;
};

// Creates the objects of one class. Slots 0-2, then 3-4.
class IClassFactoryBase : public IUnknownBase {
public:
    // outer must be null (objects are not aggregated).
    virtual HResult CreateInstance(IUnknownBase* outer, const ComGuid& iid, void** out) = 0;
    // Keeps the library loaded while lock is nonzero (calls nest).
    virtual HResult LockServer(int32_t lock) = 0;

protected:
    ~IClassFactoryBase() = default;
};

// The error information of an object's last failed call. Slots 0-2, then 3.
// Returns hrOk with the number and description, or hrFalse (number 0, empty
// text) when no call has failed.
class IErrorSource : public IUnknownBase {
public:
    virtual HResult GetErrorInfo(int32_t* number, QString* description) = 0;

protected:
    ~IErrorSource() = default;
};

// The identifiers of the interfaces above.
inline constexpr ComGuid IID_IUnknownBase{0xD29CB49A, 0xBF21, 0x4F3D, {0xA9, 0x19, 0x64, 0x90, 0xA8, 0x52, 0x52, 0x2A}};
inline constexpr ComGuid IID_IDispatchBase{0x5DFFA1FD, 0x1F72, 0x499A, {0xBC, 0x3C, 0xB5, 0xF1, 0x1A, 0x5D, 0x8D, 0x25}};
inline constexpr ComGuid IID_IClassFactoryBase{0x573A870F, 0x35AC, 0x4366, {0xAE, 0xE9, 0x10, 0x69, 0x29, 0x77, 0x92, 0x07}};
inline constexpr ComGuid IID_IErrorSource{0x3E7892A7, 0x0847, 0x4317, {0x8D, 0xAB, 0xBB, 0x6B, 0xC9, 0x47, 0xE1, 0x50}};

// A server library's entry points, found by name once it is loaded.
using DllRegisterServerFn = HResult (*)();
using DllUnregisterServerFn = HResult (*)();
using DllGetClassObjectFn = HResult (*)(const ComGuid*, const ComGuid*, void**);
using DllCanUnloadNowFn = HResult (*)();
