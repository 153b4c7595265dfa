#pragma once
// Control arrays: controls that share a name and are told apart by an index
// (picPlay(1) .. picPlay(8)). Elements can be loaded at run time; asking for
// an element that does not exist is run-time error 340.

#include "RuntimeError.h"

#include <QString>
#include <map>

constexpr int errControlArrayElement = 340;

template <class T>
class ControlArray {
public:
    explicit ControlArray(QString name) : name_(std::move(name)) {}

    const QString& Name() const { return name_; }

    T* operator()(int index) const
    {
        const auto it = elements_.find(index);
        if (it == elements_.end() || it->second == nullptr)
            throw RuntimeError(errControlArrayElement,
                               QStringLiteral("Control array element '%1' doesn't exist").arg(index));
        return it->second;
    }

    bool Exists(int index) const { return elements_.count(index) != 0 && elements_.at(index) != nullptr; }
    void Set(int index, T* control) { elements_[index] = control; }

    auto begin() const { return elements_.begin(); }
    auto end() const { return elements_.end(); }

private:
    QString name_;
    std::map<int, T*> elements_;
};
