#pragma once
// An ordered list counted from 1, the way the program's lists count their
// entries (gSongs(1) is the first song). Asking for a position that is not
// there is run-time error 9, so a fault shows as the program's error box
// instead of reading past the end.

#include "RuntimeError.h"

#include <QList>

template <class T>
class Collection {
public:
    int Count() const { return static_cast<int>(items_.size()); }

    const T& operator()(int position) const
    {
        Check(position);
        return items_[position - 1];
    }

    void Add(T item) { items_.append(std::move(item)); }

    // The entries after position move up one place.
    void Remove(int position)
    {
        Check(position);
        items_.removeAt(position - 1);
    }

    void Clear() { items_.clear(); }

    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }
    const QList<T>& Items() const { return items_; }

private:
    void Check(int position) const
    {
        if (position < 1 || position > Count())
            throw RuntimeError(errSubscript);
    }

    QList<T> items_;
};
