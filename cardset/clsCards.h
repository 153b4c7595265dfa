#pragma once
// clsCards: the library's one creatable class. It hands out the pictures and
// colours of frmCards and names the suit and value of a card number. Apart
// from its reference count it keeps only the error information of its last
// failed call, which callers read through IErrorSource.

#include "trelkin.h"

#include <atomic>

class clsCards final : public _clsCards, public IErrorSource {
public:
    clsCards();   // with one reference
    clsCards(const clsCards&) = delete;
    clsCards& operator=(const clsCards&) = delete;

    // The objects alive in the library.
    static int LiveObjects();

    HResult QueryInterface(const ComGuid& iid, void** out) override;
    uint32_t AddRef() override;
    uint32_t Release() override;

    HResult GetTypeInfoCount(uint32_t* count) override;
    HResult GetTypeInfo(uint32_t index, void** info) override;
    HResult GetIDsOfNames(const QString* names, uint32_t count, int32_t* memberIds) override;
    HResult Invoke(int32_t memberId, const Variant* args, uint32_t argCount, Variant* result,
                   ErrorRecord* error) override;

    HResult GetNumberOfDecks(int16_t* result) override;
    HResult GetNumberOfBacks(int16_t* result) override;
    HResult GetBackColor(int16_t* which, int32_t* result) override;
    HResult SetCardImage(int16_t* index, QImage** result) override;
    HResult SetCardBack(int16_t* index, int16_t* smallSize, QImage** result) override;
    HResult GetCardSuit(int16_t* x, QString* result) override;
    HResult GetCardValue(int16_t* x, QString* result) override;

    HResult GetErrorInfo(int32_t* number, QString* description) override;

private:
    ~clsCards();
    // Records the outcome of a call as the error information and returns status.
    HResult Finish(HResult status, const QString& description = QString());

    std::atomic<uint32_t> references_{1};
    ErrorRecord lastError_;
};
