// ctlEBSlider: the program's own slider control. A track with an etched groove and a thumb that a
// click, a drag or the keyboard moves; an integer range; horizontal or vertical; a thumb size, a
// thumb colour and a bevel around the track. The arithmetic is SliderModel's; this class draws it,
// turns pointer and key input into it, and raises Changed.
#pragma once

#include <QColor>
#include <QWidget>

#include "editors/slider_model.h"

namespace rv617 {

class ctlEBSlider : public QWidget {
    Q_OBJECT
  public:
    explicit ctlEBSlider(QWidget* parent = nullptr);

    int Min() const { return model_.Min(); }
    void setMin(int v);
    int Max() const { return model_.Max(); }
    void setMax(int v);
    // Horizontal: as stored; vertical: the top end reads Max.
    int value() const { return model_.value(); }
    // Clamped into Min..Max; raises Changed whether or not the value changed.
    void setValue(int v);
    int SliderWidth() const { return model_.SliderWidth(); }  // twips
    void setSliderWidth(int twips);
    QColor SliderColor() const;
    void setSliderColor(const QColor& c);
    int Orientation() const { return model_.Orientation(); }  // 0 horizontal, 1 vertical
    void setOrientation(int v);
    int BorderStyle() const { return model_.BorderStyle(); }  // SliderEdge bits
    void setBorderStyle(int v);

    // The properties as a saved window keeps them (only those that differ from the defaults),
    // and a slider made from them.
    SliderModel::Properties save_properties() const { return model_.save(); }
    void load_properties(const SliderModel::Properties& saved);

    const SliderModel& model() const { return model_; }
    QWidget* thumb() const { return picSlider_; }

  signals:
    // After every click on the track, every drag step, every key move and every write of value.
    void Changed();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

  private:
    void sync_thumb();
    void changed();

    SliderModel model_;
    QWidget* picSlider_;
};

}  // namespace rv617
