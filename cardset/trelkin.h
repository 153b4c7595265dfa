#pragma once
// trelkin, the card-set library: three extra face sheets and nine extra card
// backs, handed out by one creatable class, clsCards.
//
// This header is the whole contract between the library and its callers: the
// interfaces of clsCards, its identifiers and the library's exported entry
// points, over the component model of platform/ComponentModel.h. Everything
// in it is inline, so the program and the library each compile their own copy
// and share nothing but the objects they pass.

#include "platform/ComponentModel.h"

#include <QImage>
#include <QString>
#include <cstdint>

// The library's own error: the face or back style asked for does not exist.
inline constexpr HResult hrCardStyle = static_cast<HResult>(0x80047D90u);   // -2147189360

// The interface of clsCards: slots 0-6 inherited, then 7-13. Every parameter
// is read through its pointer and left unchanged; the last one receives the
// result, which on failure is 0, empty text or a null picture pointer.
//
// Pictures: *result receives a newly allocated QImage that belongs to the
// caller, who copies it and deletes it.
class _clsCards : public IDispatchBase {
public:
    virtual HResult GetNumberOfDecks(int16_t* result) = 0;                              // 7: 3
    virtual HResult GetNumberOfBacks(int16_t* result) = 0;                              // 8: 9
    virtual HResult GetBackColor(int16_t* which, int32_t* result) = 0;                  // 9: 0x00BBGGRR
    virtual HResult SetCardImage(int16_t* index, QImage** result) = 0;                  // 10: face sheet
    virtual HResult SetCardBack(int16_t* index, int16_t* smallSize, QImage** result) = 0;   // 11: back
    virtual HResult GetCardSuit(int16_t* x, QString* result) = 0;                       // 12
    virtual HResult GetCardValue(int16_t* x, QString* result) = 0;                      // 13

protected:
    ~_clsCards() = default;
};

// Member ids of the _clsCards methods, in slot order.
enum ClsCardsMember : int32_t {
    memberGetNumberOfDecks = 0x60030000,
    memberGetNumberOfBacks = 0x60030001,
    memberGetBackColor = 0x60030002,
    memberSetCardImage = 0x60030003,
    memberSetCardBack = 0x60030004,
    memberGetCardSuit = 0x60030005,
    memberGetCardValue = 0x60030006,
};

// ---------------------------------------------------------------------------
// Identifiers of the library, its class and the interfaces.

inline constexpr ComGuid CLSID_clsCards{0x7C54EE97, 0x85FE, 0x49D1, {0xAC, 0x86, 0xD0, 0x5F, 0xB0, 0x84, 0xC9, 0x18}};
inline constexpr ComGuid IID__clsCards{0x245F8667, 0x3CDC, 0x4CE7, {0xBE, 0xFE, 0xC2, 0x2B, 0xDE, 0xB7, 0xC0, 0x5B}};
inline constexpr ComGuid LIBID_trelkin{0x11459C9A, 0xA4B6, 0x4CCF, {0x9C, 0x8B, 0x6A, 0x4F, 0x98, 0x3E, 0x65, 0x14}};
inline constexpr char TRELKIN_LIBRARY_VERSION[] = "1.0";   // of the type library
inline constexpr char PROGID_clsCards[] = "trelkin.clsCards";

// ---------------------------------------------------------------------------
// Entry points, exported with C linkage. The program loads the library at
// run time and finds them by name (the pointer types of the component model,
// and TrelkinInfoFn below).

#define TRELKIN_EXPORT __attribute__((visibility("default")))

extern "C" {
// Writes the class, its program id, the type library and the interface into
// the per-user component registry; hrRegistryWrite when it cannot be written.
TRELKIN_EXPORT HResult DllRegisterServer();
// Removes those entries (succeeds when they are already gone).
TRELKIN_EXPORT HResult DllUnregisterServer();
// *out receives the class factory of clsid as interface iid (IUnknownBase or
// IClassFactoryBase), AddRef'd.
TRELKIN_EXPORT HResult DllGetClassObject(const ComGuid* clsid, const ComGuid* iid, void** out);
// hrOk when no object, factory reference or lock remains; hrFalse otherwise.
TRELKIN_EXPORT HResult DllCanUnloadNow();
// The version block: "trelkin 2.0.0.0; Verrano card set; ...".
TRELKIN_EXPORT const char* trelkin_info();
}

using TrelkinInfoFn = const char* (*)();
