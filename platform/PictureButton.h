#pragma once
// Picture buttons: a button drawn entirely from pictures, one for each of its
// states (up, pressed, disabled).

#include <QAbstractButton>
#include <QPixmap>

class PictureButton : public QAbstractButton {
    Q_OBJECT
public:
    PictureButton(QWidget* parent, const QString& name);

    void SetPictures(const QPixmap& up, const QPixmap& down, const QPixmap& disabled);
    QSize sizeHint() const override;

signals:
    void MouseDown(int button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QPixmap up_, down_, disabled_;
};
