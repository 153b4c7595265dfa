#pragma once
// Keeps a window above all other windows of the desktop. Setting OnTop only
// stores the wish; TopForm applies it to a window, which neither moves nor
// changes size: only its place in the stacking order changes.
//
//     Class1 topper;
//     topper.OnTop(true);
//     topper.TopForm(this);

class QWidget;

class Class1 {
public:
    void TopForm(QWidget* form) const;
    void OnTop(bool onTop) { onTop_ = onTop; }
    bool OnTop() const { return onTop_; }

private:
    bool onTop_ = false;
};
